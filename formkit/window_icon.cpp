#include "formkit/window_icon.h"

#include "screen_definitions.h"

#include <QGuiApplication>
#include <QScreen>

namespace quilox {

namespace {

// The largest sizes serve the icon theme only: each size here travels to the
// window manager with every window.
constexpr int LargestWindowIconPx = 64;

} // namespace

QIcon makeWindowIcon()
{
    QIcon icon(QString::fromLatin1(defs::IconResource));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1;
    for (const int size : defs::IconPngSizesPx)
        if (size != defs::IconSizePx.width() && size <= LargestWindowIconPx * scale)
            icon.addFile(defs::iconPngResource(size), QSize(size, size));
    return icon;
}

} // namespace quilox
