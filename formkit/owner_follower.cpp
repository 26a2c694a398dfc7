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
    // Qt tells of a monitor's going while it still exists: the window is
    // looked at once it has gone.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &OwnerFollower::followIfLeftBehind); });
}

bool OwnerFollower::eventFilter(QObject *watched, QEvent *event)
{
    // The owner may come back on a monitor only after the window looked.
    if (watched == &owner_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followIfLeftBehind();
    return QObject::eventFilter(watched, event);
}

void OwnerFollower::followIfLeftBehind()
{
    if (window_.isVisible() && owner_.isVisible() && liesOffItsScreen(window_))
        centreOverOwner(window_, owner_);
}

} // namespace quilox
