#pragma once

#include <screen_definitions.h>

#include <cstdint>

namespace quilox {

// What the closing screen does next. The values are the program's own codes;
// the closing menu opens a section for the code in that section's row of the
// definitions (2, 3).
enum class NextScreenCode : std::int16_t {
    Menu = 1,       // a closing viewer returns to the menu
    EndProgram = 4, // the closing menu ends the program at once
    AskToQuit = 99, // the menu asks the quit question; a viewer ends the program
};

constexpr NextScreenCode opening(const defs::SectionDef &section)
{
    return static_cast<NextScreenCode>(section.nextScreen);
}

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
