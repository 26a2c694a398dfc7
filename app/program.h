#pragma once

#include "screens/navigation.h"
#include "formkit/runtime.h"
#include "screens/menu.h"
#include "screens/page_viewer.h"
#include "screens/splash.h"

#include <array>

namespace quilox {

// All program-wide state: the runtime, NextScreen and the screens: the splash,
// the menu and a viewer for each section of the definitions.
class Program : public Navigation {
public:
    Program();

    // The start-up sequence: splash (modal), then the menu.
    void Main();
    // Main, then the event loop until the program ends; the exit status.
    int run();

    void menuUnloading(std::int16_t &Cancel) override;
    void viewerUnloading(std::int16_t &Cancel) override;

    PageViewer &viewer(defs::Section section) { return viewers[static_cast<std::size_t>(section)]; }

    Runtime runtime;
    Splash Form0;
    Menu Form1;
    std::array<PageViewer, defs::SectionCount> viewers;
    PageViewer &Form2 = viewer(defs::Section::Character);
    PageViewer &Form3 = viewer(defs::Section::System);
};

} // namespace quilox
