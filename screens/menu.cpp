#include "screens/menu.h"

#include "screens/drawn_names.h"
#include "screens/picture_button.h"

#include "formkit/picture_text.h"

#include <array>

namespace quilox {

using defs::MenuButton;

Menu::Menu(Runtime &runtime, Navigation &navigation)
    : PictureButtonScreen(runtime, defs::MenuScreen),
      Picture1(*this, "Picture1", defs::MenuButtons), navigation_(navigation)
{}

void Menu::Form_Load()
{
    navigation_.NextScreen = NextScreenCode::AskToQuit;
    FitClientArea();
    for (const defs::ControlDef &button : defs::MenuButtons)
        if (button.visibleAtLoad)
            Picture1[static_cast<std::int16_t>(button.index)].move(button.loadPosPx);
    Picture1[defs::index(MenuButton::Hidden)].setVisible(false);
    // Named as the viewers' button that leads back here.
    setPictureText(drawnButtonName(defs::viewerButton(defs::ViewerButton::Menu).picture),
                   pictureText(defs::MenuArtwork));
    runtime().setScreenMousePointer(MousePointer::Default);
}

void Menu::Form_Unload(std::int16_t &Cancel)
{
    navigation_.menuUnloading(Cancel);
}

void Menu::Form_MouseMove(std::int16_t, std::int16_t, float, float)
{
    for (const defs::ControlDef &button : defs::MenuButtons)
        if (button.visibleAtLoad)
            Picture1[static_cast<std::int16_t>(button.index)].setVisible(true);
}

namespace {

// Each entry's key is the number the artwork shows on it; the arrows go round
// the entries.
constexpr std::array CommonMenuKeys{
    KeyBinding::pressing(Qt::Key_Escape, defs::index(MenuButton::Quit)),
    KeyBinding{Qt::Key_Space, KeyDoes::PressFocused},
    KeyBinding{Qt::Key_Right, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Down, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Left, KeyDoes::FocusPrevious},
    KeyBinding{Qt::Key_Up, KeyDoes::FocusPrevious},
};

constexpr auto MenuKeys = [] {
    std::array<KeyBinding, defs::Sections.size() + CommonMenuKeys.size()> keys{};
    auto key = keys.begin();
    for (const defs::SectionDef &section : defs::Sections)
        *key++ = KeyBinding::pressing(Qt::Key_0 + defs::entryNumber(section.section),
                                      defs::index(section.entry));
    for (const KeyBinding &common : CommonMenuKeys)
        *key++ = common;
    return keys;
}();

} // namespace

std::span<const KeyBinding> Menu::keyBindings() const
{
    return MenuKeys;
}

namespace {

// Where each button of the menu leads: a section's entry to its section, Quit
// to the question, and the never-shown button would end the program.
NextScreenCode leadsTo(MenuButton button)
{
    for (const defs::SectionDef &section : defs::Sections)
        if (section.entry == button)
            return opening(section);
    return button == MenuButton::Hidden ? NextScreenCode::EndProgram : NextScreenCode::AskToQuit;
}

} // namespace

void Menu::click(std::int16_t Index)
{
    navigation_.NextScreen = leadsTo(static_cast<MenuButton>(Index));
    Unload();
}

} // namespace quilox
