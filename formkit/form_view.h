#pragma once

// How a form's window presents its 600 × 420 layout, and where: on the
// program's screen (the one the user put it on), in a window at the
// program's zoom or full screen, and at which scale its pictures are made.
// Every rule of screens, full screen, zoom and scale lives here; the
// canvas, the controls, the mouse and the frame read what it decided.

#include "formkit/presentation.h"
#include "formkit/window_frame.h"

#include <QRect>
#include <QSize>
#include <QTimer>

class QScreen;
class QWidget;

namespace quilox {

class Runtime;

class FormView {
public:
    // What the view asks of its form.
    class Host {
    public:
        virtual bool isLoaded() const = 0;
        // The scale changed (zoom, full screen, a screen of another scale):
        // the pictures and the surface are to be made again for it.
        virtual void viewScaleChanged() = 0;
        // Full screen came or went: a still pointer counts as moved.
        virtual void viewStateChanged() = 0;

    protected:
        ~Host() = default;
    };

    FormView(QWidget &window, Runtime &runtime, Host &host);

    // A new load, before its pictures are made: the window goes to the
    // program's screen, and into full screen if the program is in it, so
    // that its pictures are made once, at the scale they will show at.
    void load();
    // The client area of the layout times the zoom, centred on the
    // program's screen; in full screen, the window takes that screen.
    void fit();

    // The view keys. Each returns whether the key meant something here
    // (LeaveFullScreen means nothing in a window, and falls through).
    bool act(ViewAction action);
    bool isFullScreen() const { return presentation().fullScreen(); }
    void setFullScreen(bool fullScreen);

    // The screen the window shows on.
    QScreen *screen() const;
    // Window pixels per layout pixel: the zoom in a window, in full screen
    // the largest uniform scale at which the layout fits the screen.
    qreal scale() const { return scale_; }
    // Device pixels per logical pixel of the window's screen.
    qreal windowRatio() const { return windowRatio_; }
    // Device pixels per layout pixel: what the pictures are made for.
    qreal devicePixelRatio() const { return windowRatio_ * scale_; }

    // Decides the scale anew (at a load, and whenever the window may have
    // changed scale unnoticed, such as at a paint); tells the form when it
    // changed.
    void follow();

    // Repaints the window for a new scale. A window going full screen takes
    // the screen's size only when the window system answers, and Qt repaints
    // it whole then: painted before, the picture at the new scale would show
    // cropped to the old size for a frame, and the answer would wait for that
    // frame. Leaving full screen under an X11 window manager, the window
    // likewise waits for the size the window manager gives it back. Where
    // nothing answers (no window manager), it is fitted and repainted anyway
    // after FullScreenAnswerMs.
    void repaintForScale();

    // What the window tells of itself.
    void windowStateChanged();
    void windowStateTold(Qt::WindowStates state);
    void windowResized();
    void screenChanged();
    void frameKnown();

    WindowFrame &frame() { return frame_; }
    const WindowFrame &frame() const { return frame_; }

private:
    Presentation &presentation() const;
    // The screen the next window opens on: the program's; at the start the
    // one that holds the pointer, else the primary one.
    QScreen *programScreen() const;
    QSize zoomedClient() const;
    // A window moved to a monitor of another scale keeps its client area's
    // size in layout pixels, where it is.
    void keepClientSize();
    // A window that a screen's going left on no screen comes back on the
    // screen it now belongs to.
    void replaceIfOffScreen();

    QWidget &window_;
    Runtime &runtime_;
    Host &host_;
    WindowFrame frame_;
    QTimer answerWait_;
    qreal scale_ = 1;
    qreal windowRatio_ = 1;
};

} // namespace quilox
