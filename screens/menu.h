#pragma once

#include "screens/picture_button.h"

#include "screens/navigation.h"

namespace quilox {

// Form1: the menu, with the two section entries and Quit.
class Menu final : public PictureButtonScreen {
public:
    Menu(Runtime &runtime, Navigation &navigation);

    // The screen's key table: the keys it takes beside the common ones.
    std::span<const KeyBinding> keyBindings() const override;

    ControlArray Picture1;

protected:
    void Form_Load() override;
    void Form_Unload(std::int16_t &Cancel) override;
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    ControlArray &buttonArray() override { return Picture1; }
    void click(std::int16_t Index) override;

private:
    Navigation &navigation_;
};

} // namespace quilox
