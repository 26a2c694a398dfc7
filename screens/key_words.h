#pragma once

// The words of the key list (F1): its title and headings, and what the keys
// that every screen shares do there.

#include "formkit/key_binding.h"
#include "formkit/key_list_window.h"

#include <QString>

namespace quilox {

KeyListWords keyListWords();

// What a row of the view's or the common table does; empty for the rows
// that name a screen's own button or action.
QString sharedKeyMeaning(const KeyBinding &row);

} // namespace quilox
