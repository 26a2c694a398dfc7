#include "formkit/window_icon.h"

#include "screen_definitions.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace quilox {

namespace {

// The largest sizes serve the icon theme only: each size here travels to the
// window manager with every window.
constexpr int LargestWindowIconPx = 64;

} // namespace

QIcon makeWindowIcon()
{
    QIcon icon(QString::fromLatin1(defs::IconResource));
    // Sizes for the largest scale of any screen: a window moved to another
    // screen keeps its icon.
    qreal scale = 1;
    for (const QScreen *screen : QGuiApplication::screens())
        scale = std::max(scale, screen->devicePixelRatio());
    for (const int size : defs::IconPngSizesPx)
        if (size != defs::IconSizePx.width() && size <= LargestWindowIconPx * scale)
            icon.addFile(defs::iconPngResource(size), QSize(size, size));
    return icon;
}

} // namespace quilox
