#pragma once

// The words of the key list (F1), translation context "KeyWords": its title
// and headings, what the keys that every screen shares do there, and the
// words a screen's own key rows carry for their actions.

#include "formkit/key_binding.h"
#include "formkit/key_list_window.h"

#include <QCoreApplication>
#include <QString>

namespace quilox {

class ControlArray;

class KeyWords {
    Q_DECLARE_TR_FUNCTIONS(KeyWords)

public:
    static KeyListWords list();
    // What a row does: a button's lettering for a row that presses one of
    // buttons, the row's own words for an action, and the shared words for
    // the view's and the common rows.
    static QString meaning(const KeyBinding &row, const ControlArray *buttons);

    // What screen readers are told as full screen comes, or goes.
    static QString view(bool fullScreen);

private:
    static QString shared(const KeyBinding &row);
};

} // namespace quilox
