#include "screens/splash.h"

#include "app/layer/picture_text.h"

namespace quilox {

namespace {
constexpr std::int16_t Skip = 99;
}

Splash::Splash(Runtime &runtime) : Form(runtime, defs::SplashScreen), Timer1(*this)
{
    Timer1.setHandler([this] { Timer1_Timer(); });
}

void Splash::Form_Load()
{
    FitClientArea();
    setPictureText(caption(), pictureText(defs::SplashArtwork));
    SkipFlag = 0;
    Countdown = TicksBeforeClose;
    Timer1.setInterval(TickIntervalMs);
    Timer1.setEnabled(true);
}

void Splash::Timer1_Timer()
{
    --Countdown;
    if (Countdown < 0)
        SkipFlag = Skip;
    if (SkipFlag != 0) {
        Timer1.setEnabled(false);
        runtime().setScreenMousePointer(MousePointer::Hourglass);
        Unload();
    }
}

void Splash::Form_Click()
{
    SkipFlag = Skip;
}

} // namespace quilox
