/*
 * Fills the Form's key-list and screen-reader words from KeyWords and drawnButtonName. keyMeaning
 * passes the screen's key button array so that Press rows can name their buttons.
 */
#include "screens/screen_form.h"

#include "screens/drawn_names.h"
#include "screens/key_words.h"

namespace quilox {

KeyListWords ScreenForm::keyListWords() const
{
    return KeyWords::list();
}

QString ScreenForm::viewWords(bool fullScreen) const
{
    return KeyWords::view(fullScreen);
}

QString ScreenForm::keyMeaning(const KeyBinding &row)
{
    return KeyWords::meaning(row, keyButtonArray());
}

QString ScreenForm::buttonWords(const char *picture) const
{
    return drawnButtonName(picture);
}

} // namespace quilox
