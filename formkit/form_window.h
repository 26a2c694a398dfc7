#pragma once

#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

namespace quilox {

class ScreenReaderFace;

// The Qt window behind a form. It draws the form and its controls itself and
// hands the raw mouse input to the form, which hit-tests and captures for
// its controls: no control is a QWidget, so no Qt grab can outlive a form.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    // What the window hands on to its form: the events a form acts on.
    class Host {
    public:
        // The window is about to paint: an update is due, or the window
        // system exposed it. Its scale may have changed, which Qt 6.4 tells
        // by no event of its own.
        virtual void windowWillPaint() = 0;
        virtual void paint(QPainter &painter, const QRect &rect) = 0;
        // The window painted a frame.
        virtual void framePainted() = 0;
        virtual void keyPressed(const QKeyEvent &event) = 0;
        virtual void keyReleased(const QKeyEvent &event) = 0;
        virtual void wheelTurned(const QWheelEvent &event) = 0;
        virtual void mousePressed(const QMouseEvent &event) = 0;
        virtual void mouseDoubleClicked(const QMouseEvent &event) = 0;
        virtual void mouseMoved(const QMouseEvent &event) = 0;
        virtual void mouseReleased(const QMouseEvent &event) = 0;
        virtual void windowActivated() = 0;
        // An open question blocks the window, or no longer does.
        virtual void windowBlocked(bool blocked) = 0;
        virtual void windowResized() = 0;
        // Full screen, maximised or minimised came or went, by the program
        // or the desktop.
        virtual void windowStateChanged() = 0;
        // The window system told of the window's state, whether or not it
        // differs from what the window holds: it is told of every state the
        // program asked for, late, and of the desktop's own.
        virtual void windowStateTold(Qt::WindowStates state) = 0;
        // The window's screen, and so perhaps its scale, changed.
        virtual void screenChanged() = 0;
        // The window was moved or shown: its frame is known.
        virtual void frameKnown() = 0;
        // The close box, or the window manager's close.
        virtual void closeRequested() = 0;

    protected:
        ~Host() = default;
    };

    // Gives back the native window and with it Qt's backing store (an
    // image of the window's device pixels); the next show makes new ones.
    void releaseNativeWindow() { destroy(); }
    // face is what the form shows to screen readers, host the door its
    // events go through.
    FormWindow(ScreenReaderFace &face, Host &host, bool minimizeBox);

    ScreenReaderFace &screenReaderFace() const { return face_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ScreenReaderFace &face_;
    Host &host_;
};

} // namespace quilox
