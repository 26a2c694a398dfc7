#pragma once

#include "app/form.h"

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

} // namespace quilox
