#pragma once

#include "screen_definitions.h"

#include <QImage>
#include <QPoint>

namespace quilox {

// Decodes a picture embedded in the executable into the surfaces' format, for
// a screen of the given device pixel ratio: the 1x picture as it is at 1, the
// 2x picture at 2, and at any other ratio the nearer set scaled once, smoothly,
// to the device size: that of its place, between the rounded ends of its
// rectangle there, which a drawing at that ratio covers too. A button's face
// scaled up keeps its edges sharp, as its drawing has them. A picture that
// cannot be decoded is a build fault and ends the program.
QImage decodePicture(const char *resource, qreal devicePixelRatio = 1, QPoint place = {},
                     defs::PictureKind kind = defs::PictureKind::Artwork);

} // namespace quilox
