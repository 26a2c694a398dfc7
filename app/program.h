#pragma once

#include "screens/navigation.h"
#include "formkit/runtime.h"
#include "screens/menu.h"
#include "screens/page_viewer.h"
#include "screens/splash.h"

namespace quilox {

// All program-wide state: the runtime, NextScreen and the four screens.
class Program : public Navigation {
public:
    Program();

    // The start-up sequence: splash (modal), then the menu.
    void Main();
    // Main, then the event loop until the program ends; the exit status.
    int run();

    void menuUnloading(std::int16_t &Cancel) override;
    void viewerUnloading(std::int16_t &Cancel) override;

    Runtime runtime;
    Splash Form0;
    Menu Form1;
    PageViewer Form2;
    PageViewer Form3;
};

} // namespace quilox
