#include "formkit/form_view.h"

#include "screen_definitions.h"

#include "formkit/runtime.h"
#include "formkit/screen_place.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quilox {

namespace {

// How long a window going full screen, or leaving it, waits for its new size
// before it repaints at the new scale all the same; window managers answer
// within a few frames.
constexpr int FullScreenAnswerMs = 250;

QSize zoomed(QSize layout, qreal zoom)
{
    return {qRound(layout.width() * zoom), qRound(layout.height() * zoom)};
}

} // namespace

FormView::FormView(QWidget &window, Runtime &runtime, Host &host)
    : window_(window), runtime_(runtime), host_(host), frame_(window, runtime)
{
    answerWait_.setSingleShot(true);
    answerWait_.setInterval(FullScreenAnswerMs);
    QObject::connect(&answerWait_, &QTimer::timeout, &window_, [this] {
        frame_.fitNow();
        window_.update();
    });
    // Qt tells of a monitor's going while it still exists: the window is
    // looked at once it has gone.
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &window_,
                     [this] { QTimer::singleShot(0, &window_, [this] { replaceIfOffScreen(); }); });
}

Presentation &FormView::presentation() const
{
    return runtime_.presentation();
}

QScreen *FormView::programScreen() const
{
    if (QScreen *screen = presentation().screen())
        return screen;
    // The desktop's convention for a program's first window.
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

QScreen *FormView::screen() const
{
    QScreen *own = window_.screen();
    return own ? own : programScreen();
}

QSize FormView::zoomedClient() const
{
    return zoomed(defs::ClientSizePx, presentation().zoom());
}

void FormView::load()
{
    // Each window of a hand-over opens where the last one was, even when
    // that is not where Qt would put a new window (the primary screen).
    QScreen *target = programScreen();
    presentation().setScreen(target);
    window_.setScreen(target);
    if (QWindow *handle = window_.windowHandle())
        handle->setScreen(target);
    presentation().fitZoom(defs::ClientSizePx, frame_.frameSize(),
                           target->availableGeometry().size());
    if (isFullScreen()) {
        // The window manager gives a window the screen it lies on.
        if (QGuiApplication::screenAt(window_.geometry().center()) != target)
            frame_.fitClientArea(zoomedClient(), target->geometry());
        frame_.enterFullScreen();
    }
    const qreal ratio = window_.devicePixelRatio();
    windowRatio_ = ratio;
    scale_ = isFullScreen() ? Presentation::fitScale(QSizeF(defs::ClientSizePx),
                                                     QSizeF(target->geometry().size()))
                            : presentation().zoom();
}

void FormView::fit()
{
    if (isFullScreen()) {
        frame_.enterFullScreen();
        return;
    }
    // A zoom that fitted the screen the program was on may not fit this one.
    QScreen *own = screen();
    if (presentation().fitZoom(defs::ClientSizePx, frame_.frameSize(),
                               own->availableGeometry().size()))
        follow();
    frame_.fitClientArea(zoomedClient(), own->geometry());
}

bool FormView::act(ViewAction action)
{
    Presentation &view = presentation();
    const QSize available = screen()->availableGeometry().size();
    bool zoomChanged = false;
    switch (action) {
    case ViewAction::ToggleFullScreen:
        setFullScreen(!view.fullScreen());
        return true;
    case ViewAction::LeaveFullScreen:
        if (!view.fullScreen())
            return false;
        setFullScreen(false);
        return true;
    // Zoom is a window's; in full screen its keys do nothing.
    case ViewAction::ZoomIn:
        zoomChanged =
            !view.fullScreen() && view.zoomIn(defs::ClientSizePx, frame_.frameSize(), available);
        break;
    case ViewAction::ZoomOut:
        zoomChanged = !view.fullScreen() && view.zoomOut();
        break;
    case ViewAction::ZoomReset:
        zoomChanged = !view.fullScreen() && view.resetZoom();
        break;
    case ViewAction::ShowKeys:
        return false;
    }
    if (zoomChanged) {
        frame_.fitClientArea(zoomedClient(), screen()->geometry());
        follow();
    }
    return true;
}

void FormView::setFullScreen(bool fullScreen)
{
    presentation().setFullScreen(fullScreen);
    if (fullScreen == frame_.isFullScreen())
        return;
    if (fullScreen)
        frame_.enterFullScreen();
    else
        frame_.leaveFullScreen(zoomedClient(), screen()->geometry());
    follow();
    host_.viewStateChanged();
}

void FormView::follow()
{
    const qreal ratio = window_.devicePixelRatio();
    // Full screen is the screen's size, which the window may take only later.
    const qreal scale = isFullScreen() ? Presentation::fitScale(QSizeF(defs::ClientSizePx),
                                                                QSizeF(screen()->geometry().size()))
                                       : presentation().zoom();
    if (ratio == windowRatio_ && scale == scale_)
        return;
    windowRatio_ = ratio;
    scale_ = scale;
    if (host_.isLoaded())
        host_.viewScaleChanged();
}

void FormView::repaintForScale()
{
    if (isFullScreen() ? window_.size() != screen()->geometry().size() : frame_.fitWaits()) {
        answerWait_.start();
        return;
    }
    // A window that already has its size repaints at once; with no window
    // manager to answer, it is fitted after the wait all the same.
    if (frame_.fitAwaitsManager())
        answerWait_.start();
    else
        answerWait_.stop();
    window_.update();
}

void FormView::windowResized()
{
    // Qt repaints a window that changed size.
    answerWait_.stop();
    frame_.resized();
    // Where no window manager frames it anew, it is fitted all the same.
    if (frame_.fitAwaitsManager())
        answerWait_.start();
    keepClientSize();
    follow();
}

void FormView::keepClientSize()
{
    if (host_.isLoaded() && window_.isVisible() && !isFullScreen())
        frame_.keepClientSize(zoomedClient());
}

void FormView::windowStateTold(Qt::WindowStates state)
{
    frame_.told(state.testFlag(Qt::WindowFullScreen));
}

void FormView::windowStateChanged()
{
    // While the window system has yet to tell of a request of ours, the
    // window may hold the late word on an earlier one.
    if (frame_.isRequesting() || frame_.awaitsWord())
        return;
    if (!host_.isLoaded() || !window_.isVisible())
        return;
    // Maximised and minimised are the desktop's business; full screen, its
    // key or the compositor's, counts as F11 does, for this window and the
    // next. A window the desktop made full screen loses its fixed size, or
    // the window manager cannot give it the screen.
    const bool fullScreen = frame_.isFullScreen();
    if (fullScreen == isFullScreen() && !fullScreen)
        return;
    presentation().setFullScreen(fullScreen);
    fit();
    follow();
    host_.viewStateChanged();
}

void FormView::screenChanged()
{
    // The user moved the window: the program goes with it. On a monitor of
    // another scale the window stays where it was put, at that scale.
    if (host_.isLoaded() && window_.isVisible())
        presentation().setScreen(window_.screen());
    // The native window takes its new scale only after telling of its screen.
    QTimer::singleShot(0, &window_, [this] { keepClientSize(); });
    follow();
}

void FormView::replaceIfOffScreen()
{
    if (!host_.isLoaded() || !window_.isVisible())
        return;
    // A screen that went leaves its windows where they were, on no screen,
    // and Qt gives them another one; a window on a monitor that stays is
    // left alone.
    if (!liesOffItsScreen(window_))
        return;
    // Full screen goes on, on the screen the window now belongs to: a
    // full-screen window is moved by leaving full screen there and coming
    // back to it.
    const QRect area = screen()->geometry();
    if (isFullScreen()) {
        frame_.leaveFullScreen(zoomedClient(), area);
        frame_.enterFullScreen();
    } else {
        fit();
    }
    follow();
}

void FormView::frameKnown()
{
    if (host_.isLoaded())
        frame_.frameKnown();
}

} // namespace quilox
