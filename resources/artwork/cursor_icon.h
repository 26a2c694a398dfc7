#pragma once

#include <QByteArray>
#include <QImage>

namespace quilox::artwork {

struct HandCursorFiles {
    QByteArray bitmapXbm; // 1 = black
    QByteArray maskXbm;   // 1 = opaque
};

// The pointing hand, hotspot on the tip of the index finger.
HandCursorFiles handCursor();

// The window icon: title lettering on a badge, at most defs::IconColours colours.
QImage windowIcon();

} // namespace quilox::artwork
