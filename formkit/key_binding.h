#pragma once

// One row of a screen's key table: a key (a Qt::Key, with the Ctrl, Alt or
// Meta it needs) and what it does there, all in the row: the button it
// presses, or the screen's member function it runs with the words the key
// list shows for it.

#include "formkit/presentation.h"

#include <Qt>

#include <cstdint>

namespace quilox {

class Form;

// A screen's own action: a member function of the screen whose table holds
// the row, run on that screen.
using KeyAction = void (Form::*)();

enum class KeyDoes : std::uint8_t {
    // Presses the button of the screen's button array while the key is down;
    // the release clicks it, as the mouse's would.
    Press,
    // Presses the focused button, where the focus ring shows; otherwise the
    // next row for the same key is tried.
    PressFocused,
    FocusNext,
    FocusPrevious,
    // Runs the screen's action when the key goes down.
    Act,
    // Runs the presentation's action when the key goes down afresh; its
    // repeats do nothing else until it is let go.
    View,
};

struct KeyBinding {
    int key;
    KeyDoes does;
    // Press: the button's index in the screen's button array.
    std::int16_t button = 0;
    // Act: the function it runs, and what the key list calls it, as source
    // text of the translation context "KeyWords".
    KeyAction action = nullptr;
    const char *words = nullptr;
    // View: what it does to the presentation.
    ViewAction view = ViewAction::ToggleFullScreen;
    // Of Ctrl, Alt and Meta, exactly these are held; Shift does not count,
    // since it makes the symbol (? or +).
    int modifiers = 0;

    static constexpr KeyBinding pressing(int key, std::int16_t button)
    {
        return {.key = key, .does = KeyDoes::Press, .button = button};
    }
    // Screen is the class whose table holds the row. (The conversion of the
    // member function to Form's is no constant expression for the compiler,
    // so tables with such rows are const, not constexpr.)
    template <class Screen>
    static KeyBinding acting(int key, void (Screen::*action)(), const char *words)
    {
        return {.key = key,
                .does = KeyDoes::Act,
                .action = static_cast<KeyAction>(action),
                .words = words};
    }
    static constexpr KeyBinding viewing(int key, ViewAction view, int modifiers = 0)
    {
        return {.key = key, .does = KeyDoes::View, .view = view, .modifiers = modifiers};
    }
};

// The modifiers a row names.
inline constexpr int RowModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace quilox
