#pragma once

#include "screens/screen_form.h"

#include <cstdint>

namespace quilox {

// Form0: the title splash, closing itself after about five seconds or on the
// tick after a click.
class Splash final : public ScreenForm {
public:
    static constexpr int TickIntervalMs = 100;
    static constexpr std::int16_t TicksBeforeClose = 50;

    explicit Splash(Runtime &runtime);

    // The screen's key table: the keys it takes beside the common ones.
    std::span<const KeyBinding> keyBindings() const override;

    std::int16_t countdown() const { return Countdown; }
    bool skipping() const { return SkipFlag != 0; }

    Timer Timer1;

protected:
    void Form_Load() override;
    void Form_Click() override;

private:
    void Timer1_Timer();

    std::int16_t Countdown = 0;
    std::int16_t SkipFlag = 0;
};

} // namespace quilox
