#pragma once

#include <QByteArray>
#include <QImage>

namespace quilox::artwork {

// The coding of the embedded pictures, in one place for the tool that writes them and for
// anyone who compares a drawing with them. Each fails with an ArtworkError saying why.

// A full-window picture as a baseline JPEG of the build's quality; the picture must be
// defs::ArtworkSizePx at its device pixel ratio.
QByteArray baselineJpeg(const QImage &image);
// A raised button face as a 24-bit BMP.
QByteArray trueColourBmp(const QImage &image);

} // namespace quilox::artwork
