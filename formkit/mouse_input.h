#pragma once

// The mouse on a form: which control is under it, the pointer capture of a
// pressed control or of the bare window, the handler each Qt mouse event
// becomes, and the pointer's shape.

#include "formkit/button_events.h"
#include "formkit/control_array.h"
#include "formkit/mouse.h"

#include <QCursor>
#include <QPointF>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

class QMouseEvent;
class QWidget;

namespace quilox {

class MouseInput {
public:
    // What the mouse asks of its form: whether it takes input, where its
    // picture lies and what is on it, and the handlers each event becomes,
    // in the picture's coordinates or the control's own.
    class Host : public ButtonEvents {
    public:
        virtual bool isLoaded() const = 0;
        virtual bool acceptsInput() const = 0;
        virtual QWidget &widget() const = 0;
        // The picture's point under a point of the window.
        virtual QPointF toPicture(QPointF windowPos) const = 0;
        // Whether a still pointer hides (full screen).
        virtual bool hidesIdlePointer() const = 0;
        // Whether the window shows full screen, at the screen's scale.
        virtual bool fillsScreen() const = 0;
        virtual const std::vector<ControlArray *> &controlArrays() const = 0;
        virtual MousePointer mousePointer() const = 0;

        virtual void windowClick() = 0;
        // The left button went down a second time, quickly, where no button is.
        virtual void windowDoubleClick() = 0;
        // A finger swept across the bare window, far and level enough.
        virtual void windowSwipe(Swipe swipe) = 0;
        virtual void windowMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;

    protected:
        ~Host() = default;
    };

    // How long the pointer may stand still over a full-screen window before
    // it hides.
    static constexpr int IdlePointerHideMs = 2000;
    // A touch on the bare window that lifts this far across the picture, at
    // least twice as far across as up or down, is a swipe, not a tap.
    static constexpr int SwipeMinDistancePx = 60;
    static constexpr int SwipeMinSlope = 2;

    explicit MouseInput(Host &form);

    void press(const QMouseEvent &event);
    // The second press of a double click: on a control a press as any other;
    // where both presses landed on the bare window the form hears of it
    // first, while nothing is held. If that changed full screen, the press
    // was aimed at the picture at the old scale: the window holds it, so
    // that neither it nor its moves and release reach the button that lies
    // under it at the new scale.
    void doubleClick(const QMouseEvent &event);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);

    // The visible, enabled control under a point, the topmost one.
    std::optional<ButtonRef> controlAt(QPointF pos) const;

    // The control that holds the capture, if any.
    const PictureControl *captureHolder() const;
    // Whether a mouse button went down on the form and is still held, over
    // a control or over the bare window.
    bool held() const { return capture_ || windowPressed_; }
    // Forgets any press: the form leaves, or unloads.
    void releaseCapture();
    // A disabled control loses the capture.
    void controlDisabled(const PictureControl &control);

    // Sets the pointer's shape for where the mouse was last seen.
    void updateCursor();
    // An open question blocks the window, or no longer does. A blocked
    // window takes no clicks and so shows the arrow, not the hand.
    void setBlocked(bool blocked);
    // The window changed size under a still mouse, and with it where the
    // picture lies: the pointer's shape follows without a move.
    void windowResized();
    // The window's own pointer goes: the form unloaded.
    void unsetCursor();
    // The pointer shows again and the wait before it hides starts afresh:
    // it moved, or the window went full screen.
    void pointerActive();
    bool pointerHidden() const { return hidden_; }

private:
    enum class ControlEvent { Down, Move, Up };

    // A press that goes to no control, wherever it lands.
    void holdOnWindow(const QMouseEvent &event);
    // The swipe a touch that lifts at end makes, if any.
    std::optional<Swipe> swipeTo(QPointF end) const;
    // Takes the mouse's place from the platform, when no move told it.
    void findPointer();

    // The one way from a Qt event to a control's handler: coordinates are
    // converted to the control's own.
    void toControl(ControlEvent event, ButtonRef control, std::int16_t buttons, std::int16_t shift,
                   QPointF pos);

    Host &form_;
    std::optional<ButtonRef> capture_;
    bool windowPressed_ = false;
    // Whether the last press landed on the bare window. A button whose click
    // hid it (a page turned to the last page) leaves the second press of a
    // double click on no button: still no double click of the window.
    bool lastPressBare_ = false;
    // Where a touch on the bare window went down, in the picture; none for
    // the mouse, whose drags stay Form_MouseMove.
    std::optional<QPointF> touchStart_;
    bool blocked_ = false;
    QPointF lastPos_{-1, -1};
    const QCursor *cursorShown_ = nullptr;
    const QCursor arrowCursor_{Qt::ArrowCursor};
    const QCursor waitCursor_{Qt::WaitCursor};
    const QCursor blankCursor_{Qt::BlankCursor};
    QTimer idle_;
    bool hidden_ = false;
};

} // namespace quilox
