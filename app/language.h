#pragma once

#include <QStringList>

namespace quilox {

// The languages our words are written in. Every other language gets English.
enum class Language { English, Japanese };

// The language of our words for a user whose languages are, in order of
// preference, `uiLanguages` (as QLocale::uiLanguages() gives them: "ja-JP",
// "en", "de", "C"): the first of them we have words in, else English.
Language languageFor(const QStringList &uiLanguages);

// The user's language, from the desktop's settings (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as QLocale::system() reads them once a process).
Language systemLanguage();

} // namespace quilox
