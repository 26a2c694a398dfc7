/*
 * Makes a picture control act as a push button. Pressing hides it, so the pressed look in the
 * artwork behind it shows, and releasing shows it again. PictureButtonScreen forwards here only
 * the mouse events of its own button array, and it runs click only when MouseUp reports a press
 * that was released over the button.
 */
#include "screens/picture_button.h"

namespace quilox::PictureButton {

void MouseDown(PictureControl &button)
{
    button.setVisible(false);
}

void MouseMove(PictureControl &button, std::int16_t Button, float X, float Y)
{
    // With no mouse button held, the move is a plain hover and leaves the button as it is.
    if (Button == mouse::NoButton)
        return;
    // Both far edges count as inside.
    const bool inside =
        X >= 0 && X <= float(button.width()) && Y >= 0 && Y <= float(button.height());
    button.setVisible(!inside);
}

bool MouseUp(PictureControl &button, Form &form)
{
    // A button that is still visible was never pressed, or was dragged off before release, so this
    // is no click.
    if (button.visible())
        return false;
    button.setVisible(true);
    form.Refresh();
    return true;
}

} // namespace quilox::PictureButton

namespace quilox {

void PictureButtonScreen::Form_DblClick()
{
    static constexpr KeyBinding FullScreenKey =
        KeyBinding::viewing(Qt::Key_F11, ViewAction::ToggleFullScreen);
    act(FullScreenKey);
}

void PictureButtonScreen::controlMouseDown(ControlArray &array, std::int16_t Index, std::int16_t,
                                           std::int16_t, float, float)
{
    if (&array == &buttonArray())
        PictureButton::MouseDown(array[Index]);
}

void PictureButtonScreen::controlMouseMove(ControlArray &array, std::int16_t Index,
                                           std::int16_t Button, std::int16_t, float X, float Y)
{
    if (&array == &buttonArray())
        PictureButton::MouseMove(array[Index], Button, X, Y);
}

void PictureButtonScreen::controlMouseUp(ControlArray &array, std::int16_t Index, std::int16_t,
                                         std::int16_t, float, float)
{
    if (&array == &buttonArray() && PictureButton::MouseUp(array[Index], *this))
        click(Index);
}

} // namespace quilox
