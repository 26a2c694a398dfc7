#pragma once

#include "screens/screen_form.h"

#include <cstdint>

namespace quilox {

// Picture buttons: a control's picture is the raised look, the artwork behind
// it shows the pressed look, so pressing hides the control and releasing
// shows it again. A screen forwards its button array's mouse events here.
namespace PictureButton {

void MouseDown(PictureControl &button);
void MouseMove(PictureControl &button, std::int16_t Button, float X, float Y);
// True when the release is a click: the button was pressed, has been raised
// again and the whole window repainted; the screen then runs its action.
bool MouseUp(PictureControl &button, Form &form);

} // namespace PictureButton

// A screen whose buttons are one array of picture buttons: their mouse
// events (and the keys that stand for them) go to PictureButton, and a click
// runs the screen's action for the button's index.
class PictureButtonScreen : public ScreenForm {
public:
    using ScreenForm::ScreenForm;

protected:
    virtual ControlArray &buttonArray() = 0;
    virtual void click(std::int16_t Index) = 0;

    ControlArray *keyButtonArray() final { return &buttonArray(); }

    // Where no button is, a double click is F11: full screen, or back.
    void Form_DblClick() final;

    void controlMouseDown(ControlArray &array, std::int16_t Index, std::int16_t Button,
                          std::int16_t Shift, float X, float Y) final;
    void controlMouseMove(ControlArray &array, std::int16_t Index, std::int16_t Button,
                          std::int16_t Shift, float X, float Y) final;
    void controlMouseUp(ControlArray &array, std::int16_t Index, std::int16_t Button,
                        std::int16_t Shift, float X, float Y) final;
};

} // namespace quilox
