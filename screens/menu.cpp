#include "screens/menu.h"

#include "screens/picture_button.h"

#include "app/layer/picture_text.h"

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
    setPictureText(caption(), pictureText(defs::MenuArtwork));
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

// The artwork numbers the entries 1 and 2.
std::optional<ButtonRef> Menu::keyButton(int key)
{
    switch (key) {
    case Qt::Key_1:
        return ButtonRef{&Picture1, defs::index(MenuButton::Character)};
    case Qt::Key_2:
        return ButtonRef{&Picture1, defs::index(MenuButton::System)};
    case Qt::Key_Escape:
        return ButtonRef{&Picture1, defs::index(MenuButton::Quit)};
    default:
        return std::nullopt;
    }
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
