#pragma once

// The keyboard's focus among a form's picture buttons, in reading order,
// and its ring, drawn over the window once a key was used there.

#include "formkit/control_array.h"

#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace quilox {

class FocusChain {
public:
    // Outside the button, so the ring never covers the button's own pixels.
    static constexpr int RingGapPx = 1;
    static constexpr int RingWidthPx = 2;
    static constexpr int RingMarginPx = RingGapPx + RingWidthPx;

    // What the focus asks of its form.
    class Host {
    public:
        // The picture buttons in reading order.
        virtual std::vector<ButtonRef> buttons() const = 0;
        // Whether a key or the mouse holds the button down (its control
        // hidden while its pressed face shows).
        virtual bool isDown(ButtonRef button) const = 0;
        virtual void updateWindow(const QRect &rect) = 0;
        virtual void focusMoved() = 0;

    protected:
        ~Host() = default;
    };

    explicit FocusChain(Host &form);

    // Whether a button at a reads before one at b: rows top to bottom, each
    // left to right.
    static bool readsBefore(const QRect &a, const QRect &b);

    // A new load of the form: no focus.
    void reset();
    // A key was used in the window: from now on the ring may show.
    void keyUsed();

    std::optional<ButtonRef> focus() const { return focus_; }
    bool ringShown() const { return used_ && focus_ && ringVisible(*focus_); }
    // Tab and Shift+Tab: the next or previous button that can be clicked,
    // round from the last to the first.
    void move(bool forward);

    // A control's area changed: the focus leaves a button that went away.
    void areaChanged(const QRect &rect);
    // The area to repaint for a change of rect while the ring may show.
    QRect repaintArea(const QRect &rect) const;
    void paint(QPainter &painter, const QRect &rect) const;

private:
    bool ringVisible(ButtonRef button) const;
    void setFocus(std::optional<ButtonRef> button);
    void updateRing();
    // From where the focus stands in reading order, even if its button went.
    std::optional<ButtonRef> after(const std::vector<ButtonRef> &chain) const;

    Host &form_;
    std::optional<ButtonRef> focus_;
    bool used_ = false;
};

} // namespace quilox
