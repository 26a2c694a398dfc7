#pragma once

// A form window's frame and place on the screen: its outer and client sizes,
// its position, and the fit of the client area centred on the screen.

#include <QPointF>
#include <QSize>

class QWidget;

namespace quilox {

class Runtime;

struct FrameFit {
    QSize outer;     // new outer size, frame included
    QPointF topLeft; // where the frame's top-left corner goes
};

// Outer size = frame + wanted client; position = (screen − outer) / 2, kept
// as it is even when negative (a screen smaller than the window).
FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, QSize screen);

// The frame around a client area, from the frame geometry's size: empty
// while it is unknown. A native window just made reports a frame geometry
// of 1 × 1 until the window manager has framed it: no frame is smaller than
// what it frames.
QSize frameAround(QSize frameSize, QSize client);

class WindowFrame {
public:
    WindowFrame(QWidget &window, Runtime &runtime);

    // Sizes in pixels: the outer size includes the frame.
    QSize outerSize() const;
    QSize clientSize() const;
    void setOuterSize(QSize outer);
    // Places the frame's top-left corner.
    void move(QPointF topLeft);
    QPoint position() const;
    // Gives the window a client area of the given size and centres it on
    // the screen.
    void fitClientArea(QSize client);
    // The window was shown or moved. The window manager frames a window
    // only once it shows, so a fit made before is made again for the frame
    // it really got.
    void frameKnown();

private:
    // The frame around the window as the window manager drew it; zero
    // while the window is hidden or not framed yet.
    QSize shownFrame() const;

    QWidget &window_;
    Runtime &runtime_;
    QSize fitClient_; // the client size of the last fit
    QSize fitFrame_;  // the frame size the last fit assumed
};

} // namespace quilox
