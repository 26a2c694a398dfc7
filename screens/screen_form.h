#pragma once

#include "formkit/form.h"

namespace quilox {

// A form of this program: its key list speaks the program's words (KeyWords),
// read from the screen's own key rows.
class ScreenForm : public Form {
public:
    using Form::Form;

protected:
    KeyListWords keyListWords() const final;
    QString keyMeaning(const KeyBinding &row) final;
    QString viewWords(bool fullScreen) const final;
    QString buttonWords(const char *picture) const final;
};

} // namespace quilox
