#pragma once

// The keyboard and the wheel on a form: keys stand for the picture buttons
// they name and go through the same press, release and click path as the
// mouse; a focus moves among the buttons, drawn as a ring over the window.

#include "formkit/control_array.h"
#include "formkit/key_binding.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace quilox {

class ControlArray;
class Form;
class PictureControl;

// Wheel rotation of one notch, in the eighths of a degree Qt reports.
inline constexpr int WheelNotch = 120;

class Keyboard {
public:
    // Outside the button, so the ring never covers the button's own pixels.
    static constexpr int RingGapPx = 1;
    static constexpr int RingWidthPx = 2;
    static constexpr int RingMarginPx = RingGapPx + RingWidthPx;

    explicit Keyboard(Form &form);

    // A new load of the form: no focus, nothing held, no wheel rotation kept.
    void reset();

    // The rows every form has after its own: Tab moves the focus, Return
    // presses the focused button.
    static std::span<const KeyBinding> commonBindings();

    // A key the form takes now (see Form::takesKeys) went down, or repeats:
    // the first row of the form's table, then of the common one, that
    // applies to it acts. physicalKey names the key on the keyboard, so that
    // its release matches the press whatever the modifiers made of it.
    void keyPress(int key, quint32 physicalKey);
    // The release of a key ends its own press: a click when the form takes
    // keys, otherwise the button just comes up. Other releases do nothing.
    void keyRelease(quint32 physicalKey);
    // A release the form will not act on: whatever a key held is let go.
    void forget();
    // Notches the form does not take now are dropped, not saved up.
    void wheel(int angleDeltaY);

    // A whole click on the button (press, then release), when it could be
    // clicked by the mouse now. Returns whether it was clicked.
    bool click(ButtonRef button);

    // The keys of the form's table that press the button, in the table's
    // order: what a screen reader offers as the button's shortcuts.
    std::vector<int> keysFor(ButtonRef button) const;

    // The picture buttons in reading order: those of the form's controls
    // that show the pointing hand and have a picture of their own.
    std::vector<ButtonRef> buttons() const;
    std::optional<ButtonRef> focus() const { return focus_; }
    bool ringShown() const { return used_ && focus_ && ringVisible(*focus_); }
    std::optional<ButtonRef> held() const { return held_; }

    // A control's area changed: the focus leaves a button that went away.
    void areaChanged(const QRect &rect);
    // The area to repaint for a change of rect while the ring may show.
    QRect repaintArea(const QRect &rect) const;
    void paint(QPainter &painter, const QRect &rect) const;

private:
    bool pressable(ButtonRef button) const;
    bool ringVisible(ButtonRef button) const;
    void press(ButtonRef button, quint32 physicalKey);
    // Whether the row acted (or decided the key does nothing here).
    bool apply(const KeyBinding &row, quint32 physicalKey);
    void cancelHold();
    void moveFocus(bool forward);
    void setFocus(std::optional<ButtonRef> button);
    void updateRing();

    Form &form_;
    std::optional<ButtonRef> focus_;
    std::optional<ButtonRef> held_;
    quint32 heldKey_ = 0;
    bool used_ = false;
    int wheelDelta_ = 0;
};

} // namespace quilox
