/*
 * Loads one embedded Qt translation for a chosen language and answers lookups from it. install
 * then sets the matching default locale and hands the same translator to QCoreApplication, so it
 * needs the application to exist.
 */
#include "app/translation.h"

#include <QCoreApplication>
#include <QLocale>

namespace quilox {

namespace {

QString resourceOf(Language language)
{
    switch (language) {
    case Language::Japanese:
        return QStringLiteral(":/i18n/quilox_ja.qm");
    case Language::English:
        break;
    }
    // English, and any value the switch does not name, fall through to the English file.
    return QStringLiteral(":/i18n/quilox_en.qm");
}

QLocale::Language localeLanguage(Language language)
{
    return language == Language::Japanese ? QLocale::Japanese : QLocale::English;
}

} // namespace

Translation::Translation(Language language) : language_(language)
{
    // Embedded at build time: a translation that does not load is a broken build.
    if (!translator_.load(resourceOf(language)))
        qFatal("the embedded translation %s is missing", qPrintable(resourceOf(language)));
}

QString Translation::translate(const char *context, const char *sourceText) const
{
    const QString translated = translator_.translate(context, sourceText);
    // An empty result means the translation has no entry, so the source text is shown instead.
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

void Translation::install()
{
    QLocale::setDefault(QLocale(localeLanguage(language_)));
    QCoreApplication::installTranslator(&translator_);
}

} // namespace quilox
