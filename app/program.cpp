#include "app/program.h"

#include "screens/quit_question.h"

namespace quilox {

Program::Program()
    : Form0(runtime), Form1(runtime, *this), Form2(runtime, *this, defs::Section::Character),
      Form3(runtime, *this, defs::Section::System)
{}

void Program::Main()
{
    NextScreen = NextScreenCode::Menu;
    Form0.Show(ShowMode::Modal);
    if (runtime.ended())
        return;
    runtime.setScreenMousePointer(MousePointer::Hourglass);
    runtime.doEvents();
    Form1.Show();
}

int Program::run()
{
    return runtime.run([this] { Main(); });
}

void Program::menuUnloading(std::int16_t &Cancel)
{
    switch (NextScreen) {
    case NextScreenCode::CharacterSection:
        runtime.setScreenMousePointer(MousePointer::Hourglass);
        Form2.Show();
        break;
    case NextScreenCode::SystemSection:
        runtime.setScreenMousePointer(MousePointer::Hourglass);
        Form3.Show();
        break;
    case NextScreenCode::AskToQuit:
        if (askToQuit(Form1) == msgbox::No)
            Cancel = 99;
        break;
    default:
        runtime.end();
        break;
    }
}

void Program::viewerUnloading(std::int16_t &Cancel)
{
    (void)Cancel; // a viewer never stays
    if (NextScreen == NextScreenCode::AskToQuit) {
        runtime.end();
        return;
    }
    runtime.setScreenMousePointer(MousePointer::Hourglass);
    Form1.Show();
}

} // namespace quilox
