#pragma once

// One row of a screen's key table: a key (a Qt::Key) and what it does there.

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
};

struct KeyBinding {
    int key;
    KeyDoes does;
    std::int16_t index = 0;
};

} // namespace quilox
