/*
 * Runs the title splash. Loading starts a 100 ms timer with a 50-tick countdown. On each tick the
 * count goes down, and once skipping is set (by a click, a key, or the count running past zero)
 * the timer stops, the hourglass shows and the splash unloads.
 */
#include "screens/splash.h"

#include "formkit/picture_text.h"

#include <array>

namespace quilox {

namespace {

constexpr std::int16_t Skip = 99;

} // namespace

Splash::Splash(Runtime &runtime) : ScreenForm(runtime, defs::SplashScreen), Timer1(*this)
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
    // The countdown starts at 50 and reaches -1 on the 51st tick, so the splash closes itself
    // about 5.1 seconds after loading.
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

// Beyond the mouse: these keys skip the splash as a click does.
std::span<const KeyBinding> Splash::keyBindings() const
{
    static constexpr const char *Close = QT_TRANSLATE_NOOP("KeyWords", "タイトルを閉じる");
    static const std::array SplashKeys{
        KeyBinding::acting(Qt::Key_Return, &Splash::Form_Click, Close),
        KeyBinding::acting(Qt::Key_Enter, &Splash::Form_Click, Close),
        KeyBinding::acting(Qt::Key_Space, &Splash::Form_Click, Close),
        KeyBinding::acting(Qt::Key_Escape, &Splash::Form_Click, Close),
    };
    return SplashKeys;
}

} // namespace quilox
