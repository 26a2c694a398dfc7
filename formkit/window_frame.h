#pragma once

// A form window's frame and place on the screen: its outer and client sizes,
// its position, and the fit of the client area centred on the screen.

#include <QElapsedTimer>
#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <deque>
#include <optional>

class QWidget;

namespace quilox {

class Runtime;

struct FrameFit {
    QSize outer;     // new outer size, frame included
    QPointF topLeft; // where the frame's top-left corner goes
};

// Outer size = frame + wanted client; position = the screen's top-left
// corner + (screen − outer) / 2, kept as it is even when it reaches past the
// screen (a screen smaller than the window). On a desktop of several
// monitors the screen is the window's own monitor, placed on the desktop.
FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, const QRect &screen);

// The frame around a client area, side by side, from the window's frame
// geometry and its client geometry: none while it is unknown. A native window
// just made reports a frame geometry of 1 × 1 until the window manager has
// framed it: no frame lies inside what it frames.
QMargins frameAround(const QRect &frameGeometry, const QRect &clientGeometry);

// How a platform sizes a top-level window.
enum class WindowSizing {
    // The program's size holds (X11: the window manager honours a fixed size).
    Fixed,
    // The compositor may give the window any size (Wayland: maximised, or
    // tiled), and the client must take it.
    TakesGivenSize,
};

class WindowFrame {
public:
    WindowFrame(QWidget &window, Runtime &runtime);

    // Sizes in pixels: the outer size includes the frame.
    QSize outerSize() const;
    QSize clientSize() const;
    void setOuterSize(QSize outer);
    // The client area's size: fixed, or the size the window starts at.
    void setClientSize(QSize client);
    // Places the frame's top-left corner.
    void move(QPointF topLeft);
    QPoint position() const;
    // Gives the window a client area of the given size and centres it on
    // the screen (its geometry on the desktop). A window left maximised or
    // minimised opens normal again.
    void fitClientArea(QSize client, const QRect &screen);
    // A window that lost its client size without the desktop's say (moved
    // to a monitor of another scale) takes it again, where it is.
    void keepClientSize(QSize client);
    // Full screen: the window takes the screen, whatever its own bounds.
    void enterFullScreen();
    // Back in a window, with a client area of the given size, centred on
    // the screen; on X11 once the window manager has answered.
    void leaveFullScreen(QSize client, const QRect &screen);
    // Whether a fit waits for an X11 window manager's answer
    // (fitAwaitsManager), and the window is not yet of its size as well
    // (fitWaits); fitNow makes it at once, where no window manager answers.
    bool fitAwaitsManager() const { return managed_ && (fitOnWord_ || reframing_); }
    bool fitWaits() const;
    void fitNow();
    // The window system resized the window.
    void resized();
    bool isFullScreen() const;
    // An unloaded window goes back to no state: a window that gave back its
    // native window in full screen would not ask the window manager again.
    void resetState();

    // The window system tells of each state the program asked for, later,
    // and until then the window may hold its word on an earlier one: a quick
    // F11 after Escape first hears that the window left full screen. Its
    // word on a state: the program's requests up to the one it answers are
    // answered; a word that answers none is the desktop's own request.
    void told(bool fullScreen);
    // Whether a request of the program's waits for the window system's word.
    bool awaitsWord();
    // A window system that tells only of changes (X11) says nothing of a
    // request undone before it was carried out: such a request stops waiting.
    static constexpr int StateWordMs = 5000;
    bool isRequesting() const { return requesting_; }
    // The frame's share of the outer size: the shown frame, else the one the
    // windows shown so far had.
    QSize frameSize() const;
    // The window was shown or moved. The window manager frames a window
    // only once it shows, so a fit made before is made again for the frame
    // it really got.
    void frameKnown();

private:
    void requestState(Qt::WindowStates state);
    // Fits a window given back from full screen, once the window system has
    // told so and given it its size.
    void fitGivenBack();
    // The fit of a window given back and framed again.
    void fitReframed();

    // The frame around the window as the window manager drew it; none
    // while the window is hidden or not framed yet.
    QMargins shownFrame() const;
    // The shown frame, else the one the windows shown so far had.
    QMargins frame() const;

    QWidget &window_;
    Runtime &runtime_;
    WindowSizing sizing_;
    bool managed_;                   // X11: a window manager carries full screen out
    std::optional<QSize> fitClient_; // the client size of the last fit
    QRect fitScreen_;                // the screen it centred on
    QMargins fitFrame_;              // the frame the last fit assumed
    bool awaitsFrame_ = false;       // the last fit was made before the window was framed
    struct Request {
        bool fullScreen;
        qint64 atMs;
    };
    std::deque<Request> requests_; // not yet told of, oldest first
    QElapsedTimer clock_;
    bool requesting_ = false;
    bool fitOnWord_ = false;   // fit again once the window system has left full screen
    bool toldBack_ = false;    // it has told so
    bool reframe_ = false;     // the window manager frames the window given back anew
    bool refitIfFull_ = false; // fitted on Wayland: again if the compositor resizes it full
    bool reframing_ = false;   // it grows by a row to be framed anew
    QSize fullScreenSize_;     // the window's size when it asked to leave full screen
    QMargins windowedFrame_;   // the frame it had before full screen
    std::optional<QMargins> assumedFrame_; // the frame a fit goes by, where not the shown one
};

} // namespace quilox
