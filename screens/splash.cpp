#include "screens/splash.h"

#include "formkit/picture_text.h"
#include "screens/key_words.h"

#include <array>

namespace quilox {

namespace {

constexpr std::int16_t Skip = 99;

enum class SplashAction : std::int16_t { Skip };

// Beyond the mouse: these keys skip the splash as a click does.
constexpr std::array SplashKeys{
    KeyBinding{Qt::Key_Return, KeyDoes::Act, std::int16_t(SplashAction::Skip)},
    KeyBinding{Qt::Key_Enter, KeyDoes::Act, std::int16_t(SplashAction::Skip)},
    KeyBinding{Qt::Key_Space, KeyDoes::Act, std::int16_t(SplashAction::Skip)},
    KeyBinding{Qt::Key_Escape, KeyDoes::Act, std::int16_t(SplashAction::Skip)},
};

} // namespace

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

std::span<const KeyBinding> Splash::keyBindings() const
{
    return SplashKeys;
}

void Splash::keyAction(std::int16_t action)
{
    if (static_cast<SplashAction>(action) == SplashAction::Skip)
        Form_Click();
}

} // namespace quilox

namespace quilox {

KeyListWords Splash::keyListWords() const
{
    return quilox::keyListWords();
}

QString Splash::keyMeaning(const KeyBinding &row)
{
    if (row.does == KeyDoes::Act)
        return QStringLiteral("タイトルを閉じる");
    return sharedKeyMeaning(row);
}

} // namespace quilox
