#pragma once

#include <cstdint>

namespace quilox {

// What the closing screen does next. The values are the program's own codes.
enum class NextScreenCode : std::int16_t {
    Menu = 1,             // a closing viewer returns to the menu
    CharacterSection = 2, // the closing menu opens Form2
    SystemSection = 3,    // the closing menu opens Form3
    EndProgram = 4,       // the closing menu ends the program at once
    AskToQuit = 99,       // the menu asks the quit question; a viewer ends the program
};

// The hand-over protocol between the screens. Screens write NextScreen and
// unload themselves; their Form_Unload hands the decision to these rules.
class Navigation {
public:
    NextScreenCode NextScreen = NextScreenCode::Menu;

    virtual void menuUnloading(std::int16_t &Cancel) = 0;
    virtual void viewerUnloading(std::int16_t &Cancel) = 0;

protected:
    ~Navigation() = default;
};

} // namespace quilox
