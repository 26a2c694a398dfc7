#pragma once

// One row of a screen's key table: a key (a Qt::Key, with the Ctrl, Alt or
// Meta it needs) and what it does there.

#include <Qt>

#include <cstdint>

namespace quilox {

enum class KeyDoes : std::uint8_t {
    // Presses the button at index of the screen's button array while the key
    // is down; the release clicks it, as the mouse's would.
    Press,
    // Presses the focused button, where the focus ring shows; otherwise the
    // next row for the same key is tried.
    PressFocused,
    FocusNext,
    FocusPrevious,
    // Runs the screen's key action number index when the key goes down.
    Act,
    // Runs the presentation's action number index (ViewAction) when the key
    // goes down afresh; its repeats do nothing else until it is let go.
    View,
};

struct KeyBinding {
    int key;
    KeyDoes does;
    std::int16_t index = 0;
    // Of Ctrl, Alt and Meta, exactly these are held; Shift does not count,
    // since it makes the symbol (? or +).
    int modifiers = 0;
};

// The modifiers a row names.
inline constexpr int RowModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace quilox
