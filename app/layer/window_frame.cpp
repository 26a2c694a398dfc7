/*
 * Sizes a form window from the client area it should have and centres it on the screen. The free
 * fitClientArea does the arithmetic, and WindowFrame applies it to the widget. Until the window
 * manager has framed the window, the outer size uses the runtime's learned frame extent. Once the
 * window is shown, frameKnown teaches the runtime the real frame and redoes the last fit if its
 * frame differs from the one assumed.
 */
#include "app/layer/window_frame.h"

#include "app/layer/runtime.h"

#include <QWidget>

namespace quilox {

FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, QSize screen)
{
    // For example, outer 820 × 640 around client 800 × 600 with 640 × 480 wanted gives 660 × 520;
    // on a 1920 × 1080 screen the corner goes to (630, 280).
    const QSize newOuter(outer.width() - client.width() + wantedClient.width(),
                         outer.height() - client.height() + wantedClient.height());
    return {newOuter, QPointF((screen.width() - newOuter.width()) / 2.0,
                              (screen.height() - newOuter.height()) / 2.0)};
}

QSize frameAround(QSize frameSize, QSize client)
{
    const QSize frame = frameSize - client;
    // A 1 × 1 frame geometry around an 800 × 600 client gives a negative difference, read here as
    // no frame known.
    return frame.width() < 0 || frame.height() < 0 ? QSize(0, 0) : frame;
}

WindowFrame::WindowFrame(QWidget &window, Runtime &runtime) : window_(window), runtime_(runtime)
{}

QSize WindowFrame::shownFrame() const
{
    return window_.isVisible() ? frameAround(window_.frameGeometry().size(), window_.size())
                               : QSize(0, 0);
}

QSize WindowFrame::outerSize() const
{
    const QSize own = shownFrame();
    return window_.size() + (own != QSize(0, 0) ? own : runtime_.frameExtentPx());
}

QSize WindowFrame::clientSize() const
{
    return window_.size();
}

void WindowFrame::setOuterSize(QSize outer)
{
    // The current frame is taken off so that the fixed client size yields the asked outer size.
    window_.setFixedSize(outer - (outerSize() - clientSize()));
}

void WindowFrame::move(QPointF topLeft)
{
    // Qt places a top-level window by the top-left corner of its frame.
    window_.move(topLeft.toPoint());
}

QPoint WindowFrame::position() const
{
    return window_.pos();
}

void WindowFrame::fitClientArea(QSize client)
{
    const FrameFit fit =
        quilox::fitClientArea(outerSize(), clientSize(), client, runtime_.screenSizePx());
    setOuterSize(fit.outer);
    move(fit.topLeft);
    fitClient_ = client;
    // Recorded after the fit so that frameKnown can tell whether the frame the window gets differs
    // from this one.
    fitFrame_ = outerSize() - clientSize();
}

void WindowFrame::frameKnown()
{
    const QSize frame = shownFrame();
    // Returning when the frame matches keeps every later move from refitting.
    if (frame == QSize(0, 0) || frame == fitFrame_)
        return;
    runtime_.learnFrameExtent(frame);
    // An invalid fitFrame_ means no fit has been made yet, so only the extent is learned.
    if (fitFrame_.isValid())
        fitClientArea(fitClient_);
}

} // namespace quilox
