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
// The same hand at twice the size, defs::HandCursor2xSizePx: the pixel art redrawn
// with the Scale2x rule, which keeps the outline one art pixel wide along the
// diagonals instead of doubling its steps.
HandCursorFiles handCursor2x();

// The window icon: title lettering on a badge, at most defs::IconColours colours.
QImage windowIcon();
// The same badge drawn in full colour at sizePx × sizePx, for the desktop's sizes.
QImage windowIconAt(int sizePx);

} // namespace quilox::artwork
