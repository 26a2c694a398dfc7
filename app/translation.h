#pragma once

#include "app/language.h"

#include <QString>
#include <QTranslator>

namespace quilox {

// Our words in one language, from the translation embedded in the program
// (":/i18n/quilox_en.qm", ":/i18n/quilox_ja.qm"): the program reads no file.
// It answers before any QCoreApplication exists, for the command line, and
// is installed once the application is up, for every tr() after that.
class Translation {
public:
    explicit Translation(Language language);
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;

    Language language() const { return language_; }

    // The translation of a text marked with QT_TRANSLATE_NOOP(context, text);
    // the text itself where there is none.
    QString translate(const char *context, const char *sourceText) const;

    // Makes these words the application's: its translator, and its default
    // locale, whose language tells the screens which of the artwork's names
    // to use. Needs the QCoreApplication; the translator leaves it as it goes.
    void install();

private:
    Language language_;
    QTranslator translator_;
};

} // namespace quilox
