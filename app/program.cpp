/*
 * Builds the screens and runs the program's start-up and navigation: the splash is shown modally,
 * then the menu. When the menu or a viewer unloads, the NextScreen code chooses what opens next or
 * whether the program ends.
 */
#include "app/program.h"

#include "screens/quit_question.h"

#include <utility>

namespace quilox {

namespace {

template <std::size_t... Row>
std::array<PageViewer, sizeof...(Row)> viewersOf(Runtime &runtime, Navigation &navigation,
                                                 std::index_sequence<Row...>)
{
    // The pack expansion builds the viewers in place, the viewer at position i for
    // defs::Sections[i].section.
    return {{PageViewer(runtime, navigation, defs::Sections[Row].section)...}};
}

} // namespace

Program::Program()
    : Form0(runtime), Form1(runtime, *this),
      viewers(viewersOf(runtime, *this, std::make_index_sequence<defs::Sections.size()>{}))
{}

void Program::Main()
{
    NextScreen = NextScreenCode::Menu;
    Form0.Show(ShowMode::Modal);
    // A program ended during the splash never shows the menu.
    if (runtime.ended())
        return;
    runtime.setScreenMousePointer(MousePointer::Hourglass);
    // Lets the hourglass show before the menu is built.
    runtime.doEvents();
    Form1.Show();
}

int Program::run()
{
    return runtime.run([this] { Main(); });
}

void Program::menuUnloading(std::int16_t &Cancel)
{
    for (PageViewer &section : viewers) {
        // The first viewer whose opening code matches is shown and the menu goes on unloading.
        if (NextScreen == opening(defs::sectionDef(section.section()))) {
            runtime.setScreenMousePointer(MousePointer::Hourglass);
            section.Show();
            return;
        }
    }
    switch (NextScreen) {
    case NextScreenCode::AskToQuit:
        // A nonzero Cancel keeps the menu loaded when the answer is No.
        if (askToQuit(Form1) == msgbox::No)
            Cancel = 99;
        return;
    case NextScreenCode::EndProgram: // the never-shown button
    case NextScreenCode::Menu:       // never written while the menu is up
        break;
    }
    // Every code that opens no screen ends the program.
    runtime.end();
}

void Program::viewerUnloading(std::int16_t &Cancel)
{
    (void)Cancel; // a viewer never stays
    // Leaving a viewer by the quit code ends the program without a question.
    if (NextScreen == NextScreenCode::AskToQuit) {
        runtime.end();
        return;
    }
    runtime.setScreenMousePointer(MousePointer::Hourglass);
    Form1.Show();
}

} // namespace quilox
