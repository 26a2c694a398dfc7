/*
 * Turns key presses, repeats, releases and wheel notches into actions on the Host form. A press
 * passes the spent-key and held-button checks, then tries the view table, the form's table and the
 * common table, and the first row whose apply succeeds ends the search. A Press row holds its
 * button until the same physical key's release clicks it; Escape, or a form that no longer takes
 * keys, cancels the hold instead. click and trigger give other callers the same gates.
 */
#include "formkit/keyboard.h"

#include "formkit/focus_chain.h"
#include "formkit/mouse.h"
#include "formkit/presentation.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quilox {

namespace {

// Tried after the form's own rows, so a form's table can claim Tab or Return first.
constexpr std::array CommonBindings{
    KeyBinding{Qt::Key_Tab, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Backtab, KeyDoes::FocusPrevious},
    KeyBinding{Qt::Key_Return, KeyDoes::PressFocused},
    KeyBinding{Qt::Key_Enter, KeyDoes::PressFocused},
};

constexpr KeyBinding viewing(int key, ViewAction action, int modifiers = 0)
{
    return KeyBinding::viewing(key, action, modifiers);
}

// Ctrl with = zooms in as with +, which needs Shift on many keyboards.
constexpr std::array ViewBindings{
    viewing(Qt::Key_F11, ViewAction::ToggleFullScreen),
    viewing(Qt::Key_Escape, ViewAction::LeaveFullScreen),
    viewing(Qt::Key_Plus, ViewAction::ZoomIn, Qt::ControlModifier),
    viewing(Qt::Key_Equal, ViewAction::ZoomIn, Qt::ControlModifier),
    viewing(Qt::Key_Minus, ViewAction::ZoomOut, Qt::ControlModifier),
    viewing(Qt::Key_0, ViewAction::ZoomReset, Qt::ControlModifier),
    viewing(Qt::Key_F1, ViewAction::ShowKeys),
    viewing(Qt::Key_Question, ViewAction::ShowKeys),
};

} // namespace

std::span<const KeyBinding> Keyboard::viewBindings()
{
    return ViewBindings;
}

Keyboard::Keyboard(Host &form, FocusChain &focus) : form_(form), focus_(focus)
{}

std::span<const KeyBinding> Keyboard::commonBindings()
{
    return CommonBindings;
}

std::optional<ViewAction> Keyboard::waitingViewAction(int key, int modifiers, bool fullScreen)
{
    for (const KeyBinding &row : viewBindings()) {
        // Masking to Ctrl, Alt and Meta lets a Shift needed for + or ? still match.
        if (row.key != key || row.modifiers != (modifiers & RowModifiers))
            continue;
        if (row.view == ViewAction::ShowKeys ||
            (row.view == ViewAction::LeaveFullScreen && !fullScreen))
            return std::nullopt;
        return row.view;
    }
    return std::nullopt;
}

void Keyboard::reset()
{
    held_.reset();
    heldKey_ = 0;
    spentKey_ = 0;
    wheelDelta_ = 0;
}

std::vector<int> Keyboard::keysFor(ButtonRef button) const
{
    std::vector<int> keys;
    for (const KeyBinding &row : form_.keyBindings())
        if (row.does == KeyDoes::Press && form_.keyButton(row.button) == button)
            keys.push_back(row.key);
    return keys;
}

bool Keyboard::open() const
{
    // A mouse button holding the form closes the keys as well, so that mouse and key presses never
    // overlap.
    return form_.takesKeys() && !held_ && !form_.mouseHeld();
}

bool Keyboard::ownsRow(const KeyBinding &row) const
{
    const std::span<const KeyBinding> own = form_.keyBindings();
    // Compared by address, so a copy of a row with equal contents does not count as the form's
    // own.
    return std::any_of(own.begin(), own.end(), [&row](const KeyBinding &r) { return &r == &row; });
}

bool Keyboard::pressable(ButtonRef button) const
{
    const PictureControl &control = button.control();
    return open() && control.visible() && control.enabled();
}

void Keyboard::keyPress(int key, int modifiers, quint32 physicalKey, bool fresh)
{
    // A fresh press clears spentKey_. A repeat of the key whose press ran a view action stops
    // here, for example a held Escape after it left full screen.
    if (fresh)
        spentKey_ = 0;
    else if (physicalKey == spentKey_)
        return;
    const int rowModifiers = modifiers & RowModifiers;
    if (held_) {
        focus_.keyUsed();
        if (key == Qt::Key_Escape && rowModifiers == 0)
            cancelHold();
        return;
    }
    if (form_.mouseHeld())
        return;
    for (const KeyBinding &row : viewBindings()) {
        if (row.key != key || row.modifiers != rowModifiers)
            continue;
        // On a fresh press, a view row that does not apply (Escape outside full screen) lets the
        // search go on to the form's rows. On a repeat, only the Escape row lets the search go on.
        if (fresh && form_.runViewAction(row.view)) {
            spentKey_ = physicalKey;
            return;
        }
        // Full screen, zoom and the key list act once per press.
        if (!fresh && row.view != ViewAction::LeaveFullScreen)
            return;
    }
    // Shortcuts with Ctrl, Alt or Meta that no row names are the desktop's.
    if (rowModifiers != 0)
        return;
    focus_.keyUsed();
    // PressFocused returns false without the focus ring, so Return then falls through to a later
    // row.
    for (const std::span<const KeyBinding> table : {form_.keyBindings(), commonBindings()})
        for (const KeyBinding &row : table)
            if (row.key == key && row.modifiers == rowModifiers && apply(row, physicalKey))
                return;
}

bool Keyboard::apply(const KeyBinding &row, quint32 physicalKey)
{
    switch (row.does) {
    case KeyDoes::Press:
        // The key counts as used even when the button is missing, hidden or disabled.
        if (const std::optional<ButtonRef> button = form_.keyButton(row.button);
            button && pressable(*button))
            press(*button, physicalKey);
        return true;
    case KeyDoes::PressFocused:
        if (!focus_.ringShown())
            return false;
        if (pressable(*focus_.focus()))
            press(*focus_.focus(), physicalKey);
        return true;
    case KeyDoes::FocusNext:
    case KeyDoes::FocusPrevious:
        focus_.move(row.does == KeyDoes::FocusNext);
        return true;
    case KeyDoes::Act:
        form_.runKeyAction(row.action);
        return true;
    case KeyDoes::View:
        return form_.runViewAction(row.view);
    }
    return true;
}

void Keyboard::keyRelease(quint32 physicalKey)
{
    // Any other key's release, or a release with nothing held, is ignored.
    if (!held_ || physicalKey != heldKey_)
        return;
    if (!form_.takesKeys()) {
        cancelHold();
        return;
    }
    const ButtonRef button = *held_;
    held_.reset();
    heldKey_ = 0;
    const QRect rect = button.control().geometry();
    // Released at the button's centre in its own pixels, for example (40, 15) for an 80×30 button,
    // so it counts as a click.
    form_.buttonUp(button, mouse::Left, 0, float(rect.width()) / 2, float(rect.height()) / 2);
}

void Keyboard::forget()
{
    held_.reset();
    heldKey_ = 0;
}

void Keyboard::wheel(int angleDeltaY, int modifiers)
{
    if (!form_.takesKeys())
        return;
    const bool zooming = (modifiers & RowModifiers) == Qt::ControlModifier;
    if ((modifiers & RowModifiers) != 0 && !zooming)
        return;
    // Notches accumulate in wheelDelta_: deltas of 60 and then 90 make 150, which gives one notch
    // up and keeps 30; a delta of -240 gives two notches down.
    wheelDelta_ += angleDeltaY;
    const auto generation = form_.loadGeneration();
    // Stops once a notch's click or zoom has loaded the form anew, so later notches do not act on
    // the new load.
    while (std::abs(wheelDelta_) >= WheelNotch && generation == form_.loadGeneration()) {
        // Qt's positive delta is the wheel turned away from the user: up.
        const bool down = wheelDelta_ < 0;
        wheelDelta_ += down ? WheelNotch : -WheelNotch;
        if (zooming)
            form_.runViewAction(down ? ViewAction::ZoomOut : ViewAction::ZoomIn);
        else if (const std::optional<ButtonRef> button = form_.wheelButton(down))
            click(*button);
    }
}

bool Keyboard::click(ButtonRef button)
{
    if (!pressable(button))
        return false;
    const QRect rect = button.control().geometry();
    const float x = float(rect.width()) / 2;
    const float y = float(rect.height()) / 2;
    // Down and up together, without setting held_, so no key release is awaited.
    form_.buttonDown(button, mouse::Left, 0, x, y);
    form_.buttonUp(button, mouse::Left, 0, x, y);
    return true;
}

bool Keyboard::trigger(const KeyBinding &row)
{
    switch (row.does) {
    case KeyDoes::Press:
        // pressable includes open(), so this gate matches the key's own.
        if (const std::optional<ButtonRef> button = form_.keyButton(row.button))
            return click(*button);
        return false;
    case KeyDoes::Act:
        if (!open() || !ownsRow(row))
            return false;
        form_.runKeyAction(row.action);
        return true;
    case KeyDoes::View:
        return open() && form_.runViewAction(row.view);
    case KeyDoes::PressFocused:
    case KeyDoes::FocusNext:
    case KeyDoes::FocusPrevious:
        break;
    }
    return false;
}

void Keyboard::press(ButtonRef button, quint32 physicalKey)
{
    held_ = button;
    heldKey_ = physicalKey;
    const QRect rect = button.control().geometry();
    form_.buttonDown(button, mouse::Left, 0, float(rect.width()) / 2, float(rect.height()) / 2);
}

// As a drag off the button: it comes up, and the release is no click.
void Keyboard::cancelHold()
{
    const ButtonRef button = *held_;
    held_.reset();
    heldKey_ = 0;
    // The move to (-1, -1) lies outside the button, so the up that follows lands off it.
    form_.buttonMove(button, mouse::Left, 0, -1, -1);
    form_.buttonUp(button, mouse::Left, 0, -1, -1);
}

} // namespace quilox
