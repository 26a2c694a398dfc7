#pragma once

// The mouse on a form: which control is under it, the pointer capture of a
// pressed control or of the bare window, the handler each Qt mouse event
// becomes, and the pointer's shape.

#include "formkit/control_array.h"

#include <QPointF>

#include <cstdint>
#include <optional>

class QCursor;
class QMouseEvent;

namespace quilox {

class Form;

class MouseInput {
public:
    explicit MouseInput(Form &form);

    void press(const QMouseEvent &event);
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

private:
    enum class ControlEvent { Down, Move, Up };

    // Takes the mouse's place from the platform, when no move told it.
    void findPointer();

    // The one way from a Qt event to a control's handler: coordinates are
    // converted to the control's own.
    void toControl(ControlEvent event, ButtonRef control, std::int16_t buttons, std::int16_t shift,
                   QPointF pos);

    Form &form_;
    std::optional<ButtonRef> capture_;
    bool windowPressed_ = false;
    bool blocked_ = false;
    QPointF lastPos_{-1, -1};
    const QCursor *cursorShown_ = nullptr;
};

} // namespace quilox
