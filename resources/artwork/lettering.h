#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringView>

class QPainter;

namespace quilox::artwork {

enum class Typeface { Sans, SansBold, Serif, SerifBold };

// Fails unless both Noto CJK JP families are installed.
void requireJapaneseFonts();

// A font that never falls back to another family, so a missing glyph cannot hide.
QFont letteringFont(Typeface face, int pixelSize);

// Fails naming the font and the first character it cannot draw, on one line.
void requireGlyphs(const QFont &font, QStringView text);

// All text of the artwork goes through these, after the glyph check.
void drawLettering(QPainter &painter, const QRectF &box, int flags, const QString &text,
                   const QFont &font, const QColor &colour);
QPainterPath letteringPath(const QPointF &baseline, const QString &text, const QFont &font);
qreal letteringWidth(const QString &text, const QFont &font);

} // namespace quilox::artwork
