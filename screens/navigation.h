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

// A section's code is its own: none of the codes above, whose meaning would
// win in the hand-over, and no other section's.
constexpr bool sectionCodesAreTheirOwn()
{
    for (std::size_t i = 0; i < defs::Sections.size(); ++i) {
        const NextScreenCode code = opening(defs::Sections[i]);
        if (code == NextScreenCode::Menu || code == NextScreenCode::EndProgram ||
            code == NextScreenCode::AskToQuit)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (opening(defs::Sections[j]) == code)
                return false;
    }
    return true;
}
static_assert(sectionCodesAreTheirOwn(),
              "each section's hand-over code differs from 1, 4, 99 and the other sections'");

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
