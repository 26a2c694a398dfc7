/*
 * Keeps all lettering to the two Noto CJK JP families and makes it fail loudly where they fall
 * short. requireJapaneseFonts checks that both families are installed. letteringFont builds a font
 * that cannot borrow from another family and checks what it resolved to. Each draw, path or width
 * call first runs requireGlyphs over its text, so a missing character throws an ArtworkError
 * naming it instead of coming out blank or from a substitute. Each message goes through translate
 * under the Lettering context.
 */
#include "lettering.h"

#include "artwork_error.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

namespace quilox::artwork {
namespace {

constexpr QStringView SansFamily = u"Noto Sans CJK JP";
constexpr QStringView SerifFamily = u"Noto Serif CJK JP";
constexpr QStringView FontPackage = u"fonts-noto-cjk";

QString familyOf(Typeface face)
{
    switch (face) {
    case Typeface::Sans:
    case Typeface::SansBold:
        return SansFamily.toString();
    case Typeface::Serif:
    case Typeface::SerifBold:
        return SerifFamily.toString();
    }
    // Reached only with a value outside the enum's four named cases, each of which returns above.
    return SansFamily.toString();
}

// What a missing or incomplete font is called, in the program's language
// where it has one (the artwork tool has none: English).
QString say(const char *text)
{
    return QCoreApplication::translate("Lettering", text);
}

bool isBold(Typeface face)
{
    return face == Typeface::SansBold || face == Typeface::SerifBold;
}

} // namespace

void requireJapaneseFonts()
{
    // Family names are compared exactly, and the first missing family stops the check.
    const QStringList families = QFontDatabase::families();
    for (QStringView family : {SansFamily, SerifFamily}) {
        if (!families.contains(family.toString()))
            throw ArtworkError(
                say(QT_TRANSLATE_NOOP("Lettering", "font family \"%1\" is not installed; "
                                                   "install the Debian package %2"))
                    .arg(family, FontPackage)
                    .toStdString());
    }
}

QFont letteringFont(Typeface face, int pixelSize)
{
    QFont font(familyOf(face));
    font.setPixelSize(pixelSize);
    font.setWeight(isBold(face) ? QFont::Bold : QFont::Normal);
    // Without NoFontMerging, Qt would take a glyph this family lacks from another installed font,
    // and the glyph check would no longer match what gets painted.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontInfo info(font);
    // QFontInfo reports the family actually matched, so a different name means the database put
    // another font in place of the requested one.
    if (info.family() != font.family())
        throw ArtworkError(
            say(QT_TRANSLATE_NOOP("Lettering", "font \"%1\" resolved to \"%2\"; install the "
                                               "Debian package %3"))
                .arg(font.family(), info.family(), FontPackage)
                .toStdString());
    return font;
}

void requireGlyphs(const QFont &font, QStringView text)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        throw ArtworkError(say(QT_TRANSLATE_NOOP("Lettering", "cannot open font \"%1\""))
                               .arg(font.family())
                               .toStdString());
    // Walks code points rather than UTF-16 units, so a character outside the BMP is checked as
    // one. Newlines are line breaks, not glyphs, so they are skipped.
    for (const char32_t ch : text.toUcs4()) {
        if (ch == U'\n')
            continue;
        if (!raw.supportsCharacter(static_cast<uint>(ch)))
            throw ArtworkError(
                say(QT_TRANSLATE_NOOP("Lettering", "font \"%1\" has no glyph for U+%2 in \"%3\""))
                    .arg(font.family())
                    .arg(static_cast<uint>(ch), 4, 16, QChar(u'0'))
                    .arg(text.toString().replace(u'\n', u' '))
                    .toStdString());
    }
}

void drawLettering(QPainter &painter, const QRectF &box, int flags, const QString &text,
                   const QFont &font, const QColor &colour)
{
    requireGlyphs(font, text);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
    painter.restore();
}

QPainterPath letteringPath(const QPointF &baseline, const QString &text, const QFont &font)
{
    requireGlyphs(font, text);
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

qreal letteringWidth(const QString &text, const QFont &font)
{
    requireGlyphs(font, text);
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace quilox::artwork
