#include "formkit/window_frame.h"

#include "formkit/runtime.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quilox {

namespace {

// How much a window given back from full screen grows for a moment, so that
// the window manager frames it for its fixed size.
constexpr int ReframeRowPx = 1;

constexpr Qt::WindowStates SizedByTheDesktop =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

QSize sizeOf(const QMargins &frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

WindowSizing sizingOf(QStringView platformName)
{
    return platformName.startsWith(u"wayland") ? WindowSizing::TakesGivenSize : WindowSizing::Fixed;
}

} // namespace

FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, const QRect &screen)
{
    const QSize newOuter(outer.width() - client.width() + wantedClient.width(),
                         outer.height() - client.height() + wantedClient.height());
    return {newOuter, QPointF(screen.x() + (screen.width() - newOuter.width()) / 2.0,
                              screen.y() + (screen.height() - newOuter.height()) / 2.0)};
}

QMargins frameAround(const QRect &frameGeometry, const QRect &clientGeometry)
{
    const QMargins frame(clientGeometry.left() - frameGeometry.left(),
                         clientGeometry.top() - frameGeometry.top(),
                         frameGeometry.right() - clientGeometry.right(),
                         frameGeometry.bottom() - clientGeometry.bottom());
    const bool outside =
        frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return outside ? frame : QMargins();
}

WindowFrame::WindowFrame(QWidget &window, Runtime &runtime)
    : window_(window), runtime_(runtime), sizing_(sizingOf(QGuiApplication::platformName())),
      managed_(QGuiApplication::platformName() == u"xcb")
{
    clock_.start();
}

QMargins WindowFrame::shownFrame() const
{
    return window_.isVisible() ? frameAround(window_.frameGeometry(), window_.geometry())
                               : QMargins();
}

QMargins WindowFrame::frame() const
{
    if (assumedFrame_)
        return *assumedFrame_;
    const QMargins own = shownFrame();
    return own.isNull() ? runtime_.frameMarginsPx() : own;
}

QSize WindowFrame::outerSize() const
{
    return window_.size() + sizeOf(frame());
}

QSize WindowFrame::clientSize() const
{
    return window_.size();
}

void WindowFrame::setOuterSize(QSize outer)
{
    setClientSize(outer - sizeOf(frame()));
}

void WindowFrame::setClientSize(QSize client)
{
    if (sizing_ == WindowSizing::Fixed) {
        window_.setFixedSize(client);
        return;
    }
    // No bounds at all: Qt holds a window within its bounds even against
    // the compositor, which the protocol forbids, and a screen may be smaller
    // than the client area.
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.resize(client);
}

void WindowFrame::move(QPointF topLeft)
{
    const QMargins frame = this->frame();
    // Before any window was framed, the window manager puts the frame where
    // asked. Once the frame is known, the window is placed by its client
    // area, which Qt puts on the same device pixel for every window: placed
    // by the frame, windows landed a device pixel apart at 150 % and 200 %,
    // as Qt or the window manager added the frame.
    if (frame.isNull())
        window_.move(topLeft.toPoint());
    else
        window_.setGeometry(
            QRect(topLeft.toPoint() + QPoint(frame.left(), frame.top()), window_.size()));
}

QPoint WindowFrame::position() const
{
    return window_.pos();
}

void WindowFrame::fitClientArea(QSize client, const QRect &screen)
{
    if (!window_.isVisible())
        requestState(window_.windowState() & ~SizedByTheDesktop);
    // Taken down first: the window hears of the move below at once, and a
    // move with a frame new to the last fit makes that fit again.
    fitClient_ = client;
    fitScreen_ = screen;
    fitFrame_ = frame();
    awaitsFrame_ = shownFrame().isNull();
    const FrameFit fit = quilox::fitClientArea(outerSize(), clientSize(), client, screen);
    setOuterSize(fit.outer);
    move(fit.topLeft);
}

void WindowFrame::keepClientSize(QSize client)
{
    // The window system keeps a window's device size across monitors, and Qt
    // keeps the widget's logical size, which no longer matches it: the
    // native window, looked at through its QWindow, is resized where it is.
    // On Wayland the compositor sizes the window; a state of the program's
    // on its way brings its own size.
    QWindow *native = window_.windowHandle();
    if (!native || sizing_ != WindowSizing::Fixed || (window_.windowState() & SizedByTheDesktop) ||
        native->size() == client || awaitsWord())
        return;
    native->resize(client);
}

void WindowFrame::enterFullScreen()
{
    // Full screen again before the last exit was fitted: that fit is off.
    fitOnWord_ = toldBack_ = reframe_ = reframing_ = refitIfFull_ = false;
    // So is a fit made before the window was framed: a frame that becomes
    // known only on the way back (openbox's, with a resize handle for a
    // moment) is the exit's business, and a fit for it would undo its bounds.
    awaitsFrame_ = false;
    if (!isFullScreen())
        windowedFrame_ = shownFrame();
    // A window manager will not give the screen to a window of fixed size,
    // nor to one that grows by a row to be framed anew.
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QWindow *native = window_.windowHandle()) {
        native->setMinimumSize(QSize(0, 0));
        native->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    requestState((window_.windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
}

void WindowFrame::leaveFullScreen(QSize client, const QRect &screen)
{
    requestState(window_.windowState() & ~Qt::WindowFullScreen);
    // An X11 window manager gives the window back its size as it carries the
    // request out; sized here as well, the window would take its new size
    // while the server still shows it full screen, and show a frame of
    // neither. A Wayland compositor takes a window larger than the output
    // it fills as a protocol error, which ends the program. It is fitted once
    // the window system has answered.
    if (window_.isVisible() && (managed_ || sizing_ == WindowSizing::TakesGivenSize) &&
        !requests_.empty()) {
        fitClient_ = client;
        fitScreen_ = screen;
        fitOnWord_ = true;
        toldBack_ = false;
        reframe_ = managed_;
        fullScreenSize_ = window_.size();
        return;
    }
    fitClientArea(client, screen);
    toldBack_ = reframe_ = false;
    // A window manager may put the window back where it was before full
    // screen once it carries the request out, after this fit.
    fitOnWord_ = window_.isVisible();
}

void WindowFrame::resized()
{
    // A compositor may apply its full-screen size once more after the fit.
    if (std::exchange(refitIfFull_, false) && fitClient_ && !isFullScreen() &&
        window_.size() == fullScreenSize_) {
        fitClientArea(*fitClient_, fitScreen_);
        return;
    }
    if (reframing_ && fitClient_) {
        QWindow *native = window_.windowHandle();
        if (native && window_.size() == *fitClient_ + QSize(0, ReframeRowPx)) {
            // Grown and framed anew: bounds of its own size bring it back.
            native->setMinimumSize(*fitClient_);
            native->setMaximumSize(*fitClient_);
        } else if (window_.size() == *fitClient_) {
            reframing_ = false;
            fitReframed();
        }
        return;
    }
    fitGivenBack();
}

void WindowFrame::fitGivenBack()
{
    // The word may come before the size the window manager gives back, or
    // after it.
    if (!fitOnWord_ || !toldBack_ || !fitClient_ || (window_.windowState() & SizedByTheDesktop) ||
        (reframe_ && window_.size() == fullScreenSize_))
        return;
    fitOnWord_ = toldBack_ = false;
    QWindow *native = window_.windowHandle();
    if (!std::exchange(reframe_, false) || !native) {
        fitClientArea(*fitClient_, fitScreen_);
        refitIfFull_ = sizing_ == WindowSizing::TakesGivenSize;
        return;
    }
    // A window manager frames the window it gives back by the bounds it had
    // in full screen (none: openbox adds a resize handle), and frames it
    // again only when its size changes. Fixed bounds a row taller make it
    // grow, and once it has, its own bring it back: the window manager sizes
    // it by them, each step after the last. Asked at once, it may read the
    // final bounds first and keep the size the window has. The maximum
    // goes first, so that the bounds in between allow the size it has.
    const QSize grown = *fitClient_ + QSize(0, ReframeRowPx);
    reframing_ = true;
    native->setMaximumSize(grown);
    native->setMinimumSize(grown);
}

void WindowFrame::fitReframed()
{
    // Centred by the frame it had before full screen, which it gets back
    // (made full screen by the desktop, it had no say: the frame windows get).
    assumedFrame_ = windowedFrame_.isNull() ? runtime_.frameMarginsPx() : windowedFrame_;
    fitClientArea(*fitClient_, fitScreen_);
    assumedFrame_.reset();
}

bool WindowFrame::fitWaits() const
{
    return fitAwaitsManager() && fitClient_ && window_.size() != *fitClient_;
}

void WindowFrame::fitNow()
{
    if (!fitAwaitsManager() || !fitClient_)
        return;
    fitOnWord_ = toldBack_ = reframe_ = false;
    if (std::exchange(reframing_, false))
        fitReframed();
    else
        fitClientArea(*fitClient_, fitScreen_);
}

void WindowFrame::resetState()
{
    requestState(Qt::WindowNoState);
}

void WindowFrame::requestState(Qt::WindowStates state)
{
    if (state == window_.windowState())
        return;
    requests_.push_back({state.testFlag(Qt::WindowFullScreen), clock_.elapsed()});
    requesting_ = true;
    window_.setWindowState(state);
    requesting_ = false;
}

void WindowFrame::told(bool fullScreen)
{
    if (!fullScreen && fitOnWord_) {
        toldBack_ = true;
        fitGivenBack();
    }
    const auto answered =
        std::find_if(requests_.begin(), requests_.end(),
                     [fullScreen](const Request &r) { return r.fullScreen == fullScreen; });
    if (answered == requests_.end())
        requests_.clear();
    else
        requests_.erase(requests_.begin(), answered + 1);
}

bool WindowFrame::awaitsWord()
{
    const qint64 now = clock_.elapsed();
    std::erase_if(requests_, [now](const Request &r) { return now - r.atMs > StateWordMs; });
    return !requests_.empty();
}

bool WindowFrame::isFullScreen() const
{
    return window_.windowState().testFlag(Qt::WindowFullScreen);
}

QSize WindowFrame::frameSize() const
{
    return sizeOf(frame());
}

void WindowFrame::frameKnown()
{
    const QMargins frame = shownFrame();
    if (frame.isNull())
        return;
    runtime_.learnFrameMargins(frame);
    // Only the first frame a fit gets can differ from the one it assumed:
    // later ones come from a move by the user, or from a monitor of another
    // scale, where the window stays where it was put.
    if (!std::exchange(awaitsFrame_, false) || frame == fitFrame_)
        return;
    // Maximised, the window is where the desktop put it, frame and all.
    if (fitClient_ && !(window_.windowState() & SizedByTheDesktop))
        fitClientArea(*fitClient_, fitScreen_);
}

} // namespace quilox
