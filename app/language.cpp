/*
 * Picks the first preferred locale that QLocale parses as Japanese or English; any other name,
 * such as "C", or an empty list ends in English.
 */
#include "app/language.h"

#include <QLocale>

namespace quilox {

Language languageFor(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::Japanese:
            return Language::Japanese;
        case QLocale::English:
            return Language::English;
        default:
            break;
        }
    }
    return Language::English;
}

Language systemLanguage()
{
    return languageFor(QLocale::system().uiLanguages());
}

} // namespace quilox
