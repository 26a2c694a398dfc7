#pragma once

// The keyboard and the wheel on a form: keys stand for the picture buttons
// they name and go through the same press, release and click path as the
// mouse, or run the screen's key actions; Tab moves the focus (FocusChain).

#include "formkit/button_events.h"
#include "formkit/control_array.h"
#include "formkit/key_binding.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quilox {

class FocusChain;

// Wheel rotation of one notch, in the eighths of a degree Qt reports.
inline constexpr int WheelNotch = 120;

class Keyboard {
public:
    // What the keys ask of their form: whether it takes keys now, its key
    // table and what the table's rows name, and the handlers a key becomes.
    class Host : public ButtonEvents {
    public:
        virtual bool takesKeys() const = 0;
        virtual std::span<const KeyBinding> keyBindings() const = 0;
        // The button a row names, if the form's key array has it.
        virtual std::optional<ButtonRef> keyButton(std::int16_t index) = 0;
        // The button a notch of the wheel stands for.
        virtual std::optional<ButtonRef> wheelButton(bool down) = 0;
        virtual void runKeyAction(KeyAction action) = 0;
        // Whether the presentation's action applied here and now (leaving
        // full screen applies only in full screen).
        virtual bool runViewAction(ViewAction action) = 0;
        // Whether a mouse button holds the form.
        virtual bool mouseHeld() const = 0;
        virtual std::uint64_t loadGeneration() const = 0;

    protected:
        ~Host() = default;
    };

    Keyboard(Host &form, FocusChain &focus);

    // A new load of the form: nothing held, no wheel rotation kept.
    void reset();

    // The rows every form has before its own: full screen, zoom and the key
    // list, and Escape leaving full screen before it means anything else.
    static std::span<const KeyBinding> viewBindings();
    // The rows every form has after its own: Tab moves the focus, Return
    // presses the focused button.
    static std::span<const KeyBinding> commonBindings();
    // What a key that went down afresh while the form took no keys (a wipe,
    // a hand-over) does once a form takes them: full screen and zoom, which
    // are the whole program's; Escape only if it leaves full screen now, as
    // it means something else in a window; not the key list, which is the
    // window's.
    static std::optional<ViewAction> waitingViewAction(int key, int modifiers, bool fullScreen);

    // A key the form takes now (see Form::takesKeys) went down, or repeats
    // (fresh is false): the first row of the view table, the form's, then
    // the common one, that applies to it acts. modifiers are the event's;
    // physicalKey names the key on the keyboard, so that its release matches
    // the press whatever the modifiers made of it.
    void keyPress(int key, int modifiers, quint32 physicalKey, bool fresh = true);
    // The release of a key ends its own press: a click when the form takes
    // keys, otherwise the button just comes up. Other releases do nothing.
    void keyRelease(quint32 physicalKey);
    // A release the form will not act on: whatever a key held is let go.
    void forget();
    // The key's view action ran from where it waited: its repeats do
    // nothing, as after a view action of its own.
    void spend(quint32 physicalKey) { spentKey_ = physicalKey; }
    // Notches the form does not take now are dropped, not saved up. With
    // Ctrl held, each notch zooms instead.
    void wheel(int angleDeltaY, int modifiers = 0);

    // The gate for what is not a key press: a whole click on the button
    // (press, then release), when it could be clicked by the mouse now.
    // Returns whether it was clicked.
    bool click(ButtonRef button);
    // A row's button clicked, or its action run, through the same gate as
    // the row's key. A row that runs an action must be one of the form's own
    // table, by address: another screen's names a member function of another
    // class, and is refused. Returns whether it acted.
    bool trigger(const KeyBinding &row);

    // The keys of the form's table that press the button, in the table's
    // order: what a screen reader offers as the button's shortcuts.
    std::vector<int> keysFor(ButtonRef button) const;

    std::optional<ButtonRef> held() const { return held_; }

private:
    // Whether a key could act now: the form takes keys and nothing is held.
    bool open() const;
    // Whether the row is one of the form's own table, not a copy.
    bool ownsRow(const KeyBinding &row) const;
    bool pressable(ButtonRef button) const;
    void press(ButtonRef button, quint32 physicalKey);
    // Whether the row acted (or decided the key does nothing here).
    bool apply(const KeyBinding &row, quint32 physicalKey);
    void cancelHold();

    Host &form_;
    FocusChain &focus_;
    std::optional<ButtonRef> held_;
    quint32 heldKey_ = 0;
    // The key whose press ran a view action: until it goes down afresh, its
    // repeats do nothing (a held Escape that left full screen must not go on
    // to Menu).
    quint32 spentKey_ = 0;
    int wheelDelta_ = 0;
};

} // namespace quilox
