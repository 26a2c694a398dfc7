/*
 * Tells where a window lies among the monitors, and places an owned window with its frame centred
 * over its owner's.
 */
#include "formkit/screen_place.h"

#include <QScreen>
#include <QWidget>

namespace quilox {

bool liesOffItsScreen(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return !screen || !screen->geometry().contains(window.frameGeometry().center());
}

void centreOverOwner(QWidget &window, const QWidget &owner)
{
    const QRect ownerFrame = owner.frameGeometry();
    const QPoint inset = owner.geometry().topLeft() - ownerFrame.topLeft();
    // The owner's frame thickness, added to the window's client size, gives the window's frame
    // size.
    const QSize frame = window.size() + ownerFrame.size() - owner.size();
    const QPoint frameTopLeft(ownerFrame.x() + (ownerFrame.width() - frame.width()) / 2,
                              ownerFrame.y() + (ownerFrame.height() - frame.height()) / 2);
    // setGeometry places the client area, so the inset moves it in from the frame's corner.
    window.setGeometry(QRect(frameTopLeft + inset, window.size()));
}

} // namespace quilox
