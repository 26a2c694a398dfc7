#pragma once

// The keyboard and the wheel on a form: keys stand for the picture buttons
// they name and go through the same press, release and click path as the
// mouse; a focus moves among the buttons, drawn as a ring over the window.

#include "app/layer/control_array.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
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

    // A repeat counts only for a key first pressed in this load of the form:
    // holding Escape on a viewer must not go on to ask the menu's question.
    void keyPress(int key, bool shift, bool autoRepeat);
    void keyRelease(int key);
    // A release the form will not act on: whatever a key held is let go.
    void forget();
    void wheel(int angleDeltaY);

    // A whole click on the button (press, then release), when it could be
    // clicked by the mouse now. Returns whether it was clicked.
    bool click(ButtonRef button);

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
    void press(ButtonRef button, int key);
    void cancelHold();
    void moveFocus(bool forward);
    void setFocus(std::optional<ButtonRef> button);
    void updateRing();

    Form &form_;
    std::optional<ButtonRef> focus_;
    std::optional<ButtonRef> held_;
    int heldKey_ = 0;
    int pressedKey_ = 0;
    bool used_ = false;
    int wheelDelta_ = 0;
};

} // namespace quilox
