#pragma once

#include "app/form.h"
#include "app/navigation.h"

namespace quilox {

// Form1: the menu, with the two section entries and Quit.
class Menu final : public Form {
public:
    Menu(Runtime &runtime, Navigation &navigation);

    ControlArray Picture1;

protected:
    void Form_Load() override;
    void Form_Unload(std::int16_t &Cancel) override;
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void controlMouseDown(ControlArray &array, std::int16_t Index, std::int16_t Button,
                          std::int16_t Shift, float X, float Y) override;
    void controlMouseMove(ControlArray &array, std::int16_t Index, std::int16_t Button,
                          std::int16_t Shift, float X, float Y) override;
    void controlMouseUp(ControlArray &array, std::int16_t Index, std::int16_t Button,
                        std::int16_t Shift, float X, float Y) override;
    std::optional<ButtonRef> keyButton(int key) override;
    bool arrowsMoveFocus() const override { return true; }

private:
    void click(std::int16_t Index);

    Navigation &navigation_;
};

} // namespace quilox
