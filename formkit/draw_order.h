#pragma once

#include "screen_definitions.h"

#include <QImage>
#include <QRect>

#include <functional>

namespace quilox {

// One picture to draw: an embedded picture, for the place of the layout
// where it shows (a button's device pixels lie between its rounded ends),
// at the device pixels per layout pixel of its window.
struct DrawOrder {
    const char *resource = nullptr;
    QRect placePx;
    qreal ratio = 1;
    defs::PictureKind kind = defs::PictureKind::Artwork;

    friend bool operator==(const DrawOrder &, const DrawOrder &) = default;
};

// Draws one order, on the worker thread; throws std::exception with a
// one-line message (a missing font or glyph) when it cannot.
using DrawFunction = std::function<QImage(const DrawOrder &)>;

// Whether pictures at this ratio are drawn, rather than taken from the
// embedded sets as they are (at 1 and 2).
bool isDrawnRatio(qreal ratio);

// The program's own drawing of an embedded picture, as the build drew the
// embedded sets.
QImage drawEmbeddedPicture(const DrawOrder &order);

} // namespace quilox
