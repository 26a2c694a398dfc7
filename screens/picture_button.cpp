#include "screens/picture_button.h"

namespace quilox::PictureButton {

void MouseDown(PictureControl &button)
{
    button.setVisible(false);
}

void MouseMove(PictureControl &button, std::int16_t Button, float X, float Y)
{
    if (Button == mouse::NoButton)
        return;
    // Both far edges count as inside.
    const bool inside =
        X >= 0 && X <= float(button.width()) && Y >= 0 && Y <= float(button.height());
    button.setVisible(!inside);
}

bool MouseUp(PictureControl &button, Form &form)
{
    if (button.visible())
        return false;
    button.setVisible(true);
    form.Refresh();
    return true;
}

} // namespace quilox::PictureButton
