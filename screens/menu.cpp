#include "screens/menu.h"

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
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        Picture1[defs::index(b)].move(defs::menuButton(b).loadPosPx);
    Picture1[defs::index(MenuButton::Hidden)].setVisible(false);
    // Named as the viewers' button that leads back here.
    setPictureText(pictureText(defs::viewerButton(defs::ViewerButton::Menu).picture).trimmed(),
                   pictureText(defs::MenuArtwork));
    runtime().setScreenMousePointer(MousePointer::Default);
}

void Menu::Form_Unload(std::int16_t &Cancel)
{
    navigation_.menuUnloading(Cancel);
}

void Menu::Form_MouseMove(std::int16_t, std::int16_t, float, float)
{
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        Picture1[defs::index(b)].setVisible(true);
}

namespace {

// The artwork numbers the entries 1 and 2; the arrows go round the entries.
constexpr std::array MenuKeys{
    KeyBinding{Qt::Key_1, KeyDoes::Press, defs::index(MenuButton::Character)},
    KeyBinding{Qt::Key_2, KeyDoes::Press, defs::index(MenuButton::System)},
    KeyBinding{Qt::Key_Escape, KeyDoes::Press, defs::index(MenuButton::Quit)},
    KeyBinding{Qt::Key_Space, KeyDoes::PressFocused},
    KeyBinding{Qt::Key_Right, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Down, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Left, KeyDoes::FocusPrevious},
    KeyBinding{Qt::Key_Up, KeyDoes::FocusPrevious},
};

} // namespace

std::span<const KeyBinding> Menu::keyBindings() const
{
    return MenuKeys;
}

namespace {

// Where each button of the menu leads; the never-shown button would end the
// program.
NextScreenCode leadsTo(MenuButton button)
{
    switch (button) {
    case MenuButton::Character:
        return NextScreenCode::CharacterSection;
    case MenuButton::System:
        return NextScreenCode::SystemSection;
    case MenuButton::Hidden:
        return NextScreenCode::EndProgram;
    case MenuButton::Quit:
        break;
    }
    return NextScreenCode::AskToQuit;
}

} // namespace

void Menu::click(std::int16_t Index)
{
    navigation_.NextScreen = leadsTo(static_cast<MenuButton>(Index));
    Unload();
}

} // namespace quilox
