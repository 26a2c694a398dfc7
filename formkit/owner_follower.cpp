#include "formkit/owner_follower.h"

#include "formkit/screen_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace quilox {

OwnerFollower::OwnerFollower(QWidget &window, QWidget &owner) : window_(window), owner_(owner)
{
    owner_.installEventFilter(this);
    window_.installEventFilter(this);
    // Qt tells of a monitor's going while it still exists: the window is
    // looked at once it has gone.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &OwnerFollower::monitorGone); });
}

bool OwnerFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::Hide)
        following_ = false;
    const bool moved = watched == &owner_ && event->type() == QEvent::Move;
    // The window's own size changes with its monitor's scale.
    if (following_ && (moved || event->type() == QEvent::Resize))
        follow();
    return QObject::eventFilter(watched, event);
}

void OwnerFollower::monitorGone()
{
    if (window_.isVisible() && liesOffItsScreen(window_)) {
        following_ = true;
        follow();
    }
}

void OwnerFollower::follow()
{
    if (window_.isVisible() && owner_.isVisible())
        centreOverOwner(window_, owner_);
}

} // namespace quilox
