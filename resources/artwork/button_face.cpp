/*
 * Paints the program's button pictures in two styles: bars, an orange face with a one-pixel bevel
 * and lettering centred with an optional arrow, and entries, a white panel in a framed bevel with
 * a round numbered badge and two lines of lettering. drawButtonFace picks the style by the art,
 * clipped to the rectangle, and gives the painter back as it found it even when a fit check
 * throws. raisedButtonPicture paints the raised look onto an image of the device pixels the button
 * covers. buttonArtFor finds the art for a picture resource in a table built on first use from the
 * section definitions and the four bar buttons.
 */
#include "button_face.h"

#include "artwork_error.h"
#include "lettering.h"
#include "page_common.h"
#include "style.h"

#include <screen_definitions.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <vector>

namespace quilox::artwork {
namespace {

using style::colour;

constexpr int BarBevelPx = 1;
constexpr int EntryFramePx = 1;
constexpr int EntryBevelPx = 3;
constexpr int EntryBadgeDiameterPx = 26;
constexpr int EntryBadgeLeftPx = 11;
constexpr int EntryTextLeftPx = 46;
constexpr int EntryLabelBaselinePx = 3;     // below the middle of the entry
constexpr int EntrySubLabelBaselinePx = 16; // below the middle of the entry
// The arrow is a triangle 5 pixels wide and 8 tall, with 3 pixels between it and the label.
constexpr int ArrowWidthPx = 5;
constexpr int ArrowHeightPx = 8;
constexpr int ArrowGapPx = 3;

struct BarColours {
    QRgb face, lettering, edgeLight, edgeShadow;
};

BarColours barColours(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Raised:
        return {style::OrangeDark, style::White, style::OrangeDarkEdgeLight,
                style::OrangeDarkEdgeShadow};
    case ButtonLook::Pressed:
        // Lit from the bottom right: the bevel of a pushed-in face.
        return {style::OrangeLight, style::Black, style::OrangeLightEdgeShadow,
                style::OrangeLightEdgeLight};
    case ButtonLook::Greyed:
        return {style::GreyFace, style::GreyLettering, style::GreyEdgeShadow, style::GreyEdgeLight};
    }
    return {};
}

// The face's rectangles are filled without antialiasing, so that at any scale they cover
// whole device pixels between their rounded ends, as the program maps a button: the face's
// edge is then the button's edge, with nothing of the background blended into it, and the
// raised and pressed faces share every edge.
template <typename Draw> void onWholePixels(QPainter &p, Draw draw)
{
    // The caller's own setting comes back afterwards, not a fixed one.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw();
    p.setRenderHint(QPainter::Antialiasing, smooth);
}

void drawBevel(QPainter &p, const QRect &r, int width, const QColor &topLeft,
               const QColor &bottomRight)
{
    onWholePixels(p, [&] {
        // Ring i is inset by i on every side. Top and left edges run full length in topLeft;
        // bottom and right start one pixel in, so both the top-right and bottom-left corners take
        // topLeft. For a 10 × 4 rectangle at the origin: top row x 0–9, left column y 0–3, bottom
        // row x 1–9 on y 3, right column x 9 on y 1–3.
        for (int i = 0; i < width; ++i) {
            const QRect e = r.adjusted(i, i, -i, -i);
            p.fillRect(QRect(e.left(), e.top(), e.width(), 1), topLeft);
            p.fillRect(QRect(e.left(), e.top(), 1, e.height()), topLeft);
            p.fillRect(QRect(e.left() + 1, e.bottom(), e.width() - 1, 1), bottomRight);
            p.fillRect(QRect(e.right(), e.top() + 1, 1, e.height() - 1), bottomRight);
        }
    });
}

void fillFace(QPainter &p, const QRect &r, const QColor &c)
{
    onWholePixels(p, [&] { p.fillRect(r, c); });
}

qreal centredBaseline(const QFont &font, qreal midY)
{
    const QFontMetricsF metrics(font);
    // The glyph box, from baseline − ascent to baseline + descent, is centred on midY: ascent 12,
    // descent 4 and midY 20 give baseline 24 and a box from 12 to 28.
    return midY + (metrics.ascent() - metrics.descent()) / 2.0;
}

// Lettering as filled outlines: the coverage of a glyph edge is then the same whatever
// the colours, so raised and pressed lettering cover exactly the same pixels.
void fillLettering(QPainter &p, const QPointF &baseline, const QString &text, const QFont &font,
                   const QColor &c)
{
    const QPainterPath path = letteringPath(baseline, text, font);
    // Antialiasing is turned on for the outline only; restore gives back the caller's hint.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, c);
    p.restore();
}

void drawArrow(QPainter &p, const QPointF &tip, ButtonArrow arrow, const QColor &c)
{
    // A left arrow has its tip on the left and its base 5 pixels to the right; a right arrow is
    // the mirror of it.
    const qreal dx = arrow == ButtonArrow::Left ? ArrowWidthPx : -ArrowWidthPx;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip.x() + dx, tip.y() - ArrowHeightPx / 2.0);
    path.lineTo(tip.x() + dx, tip.y() + ArrowHeightPx / 2.0);
    path.closeSubpath();
    p.fillPath(path, c);
}

void drawBarFace(QPainter &p, const QRect &r, const ButtonArt &art, ButtonLook look)
{
    const BarColours c = barColours(look);
    fillFace(p, r, colour(c.face));
    drawBevel(p, r, BarBevelPx, colour(c.edgeLight), colour(c.edgeShadow));

    const QFont font = letteringFont(Typeface::SansBold, style::ButtonPx);
    const qreal textWidth = letteringWidth(art.label, font);
    const qreal arrowSpan = art.arrow == ButtonArrow::None ? 0.0 : ArrowWidthPx + ArrowGapPx;
    // The label and arrow together are centred: a 100-pixel face at 0 with 60 of text and an arrow
    // (8) starts the block at 16 and ends it at 84.
    const qreal left = r.left() + (r.width() - textWidth - arrowSpan) / 2.0;
    const qreal midY = r.top() + r.height() / 2.0;
    qreal textLeft = left;
    // The block must fit inside the bevel on both sides; the face is already filled when this
    // throws, and drawButtonFace restores the painter.
    if (textWidth + arrowSpan > r.width() - 2 * BarBevelPx)
        throw ArtworkError("button label does not fit its button: " + art.label.toStdString());
    if (art.arrow == ButtonArrow::Left) {
        drawArrow(p, {left, midY}, art.arrow, colour(c.lettering));
        textLeft += arrowSpan;
    } else if (art.arrow == ButtonArrow::Right) {
        // Tip at the block's right end, so the base lies 3 pixels past the text.
        drawArrow(p, {left + textWidth + arrowSpan, midY}, art.arrow, colour(c.lettering));
    }
    fillLettering(p, QPointF(textLeft, centredBaseline(font, midY)), art.label, font,
                  colour(c.lettering));
}

void drawEntryFace(QPainter &p, const QRect &r, const ButtonArt &art, ButtonLook look)
{
    fillFace(p, r, colour(style::White));
    drawBevel(p, r, EntryFramePx, colour(style::Ink), colour(style::Ink));
    // Inside the one-pixel ink frame; a raised entry is lit from the top left, a pressed one from
    // the bottom right.
    const QRect bevel = r.adjusted(EntryFramePx, EntryFramePx, -EntryFramePx, -EntryFramePx);
    if (look == ButtonLook::Raised)
        drawBevel(p, bevel, EntryBevelPx, colour(style::BevelLight), colour(style::BevelShadow));
    else
        drawBevel(p, bevel, EntryBevelPx, colour(style::BevelShadow), colour(style::BevelLight));
    // A hairline between bevel and panel keeps the white-on-white light edge visible.
    const QRect panel = bevel.adjusted(EntryBevelPx, EntryBevelPx, -EntryBevelPx, -EntryBevelPx);
    // That rectangle is the bevel's innermost ring, so the mid colour replaces its third ring all
    // round.
    drawBevel(p, panel.adjusted(-1, -1, 1, 1), 1, colour(style::BevelMid), colour(style::BevelMid));

    const QColor accent = colour(art.accent);
    // 26 pixels wide, 11 from the left and centred in height: on a 50-pixel entry its top is 12
    // below the entry's.
    const QRectF badge(r.left() + EntryBadgeLeftPx,
                       r.top() + (r.height() - EntryBadgeDiameterPx) / 2.0, EntryBadgeDiameterPx,
                       EntryBadgeDiameterPx);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(badge);
    p.restore();
    const QFont numberFont = letteringFont(Typeface::SansBold, style::SubheadPx);
    // The number is centred on the badge by its width across and by centredBaseline down.
    fillLettering(p,
                  QPointF(badge.center().x() - letteringWidth(art.number, numberFont) / 2.0,
                          centredBaseline(numberFont, badge.center().y())),
                  art.number, numberFont, colour(style::White));

    const qreal textLeft = r.left() + EntryTextLeftPx;
    // Measured to r.right(), the last pixel column, less the bevel's width.
    const qreal textWidth = r.right() - textLeft - EntryBevelPx;
    const qreal midY = r.top() + r.height() / 2.0;
    const QFont labelFont = letteringFont(Typeface::SansBold, style::EntryPx);
    // This throws before the label is lettered, though the face and badge are already drawn.
    if (letteringWidth(art.label, labelFont) > textWidth)
        throw ArtworkError("entry label does not fit its button: " + art.label.toStdString());
    // Two baselines below the middle: the label's at 3 pixels, the sub-label's at 16, in caption
    // size and soft ink.
    fillLettering(p, QPointF(textLeft, midY + EntryLabelBaselinePx), art.label, labelFont, accent);
    fillLettering(p, QPointF(textLeft, midY + EntrySubLabelBaselinePx), art.subLabel,
                  letteringFont(Typeface::SansBold, style::CaptionPx), colour(style::InkSoft));
}

} // namespace

void drawButtonFace(QPainter &painter, const QRect &rect, const ButtonArt &art, ButtonLook look)
{
    // A check that fails (a label that does not fit, a missing glyph) throws half-way; the
    // painter is left as it was found.
    painter.save();
    // Only ArtworkError is caught: restore here keeps save and restore paired before it travels
    // on.
    try {
        // Nothing of the face reaches past the button's rectangle.
        painter.setClipRect(rect);
        if (art.style == ButtonStyle::Bar)
            drawBarFace(painter, rect, art, look);
        else
            drawEntryFace(painter, rect, art, look);
    } catch (const ArtworkError &) {
        painter.restore();
        throw;
    }
    painter.restore();
}

QImage raisedButtonPicture(const QRect &rect, const ButtonArt &art, qreal scale)
{
    // Each edge is rounded on its own: a rectangle at x 3, 10 wide, at scale 1.5 covers device x 5
    // to 20, so the image is 15 pixels wide.
    const QPoint deviceTopLeft(qRound(rect.left() * scale), qRound(rect.top() * scale));
    const QPoint deviceEnd(qRound((rect.left() + rect.width()) * scale),
                           qRound((rect.top() + rect.height()) * scale));
    QImage image =
        deviceImage(QSize(deviceEnd.x() - deviceTopLeft.x(), deviceEnd.y() - deviceTopLeft.y()),
                    scale, QImage::Format_RGB32);
    // Every pixel starts white before the face is painted over it.
    image.fill(style::White);
    QPainter painter(&image);
    // Where the button's corner lies in its first device pixel, in logical pixels.
    painter.translate((QPointF(rect.topLeft()) * scale - QPointF(deviceTopLeft)) / scale);
    drawButtonFace(painter, QRect(QPoint(0, 0), rect.size()), art, ButtonLook::Raised);
    painter.end();
    return image;
}

const ButtonArt &buttonArtFor(const char *pictureResource)
{
    struct Entry {
        const char *resource;
        ButtonArt art;
    };
    // Built once, on the first call; later calls search it as it stands.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> entries;
        // One entry button per section, found by the picture of its menu button.
        for (const defs::SectionDef &section : defs::Sections)
            entries.push_back(
                {defs::menuButton(section.entry).picture,
                 {ButtonStyle::Entry, section.title.toString(), section.latinName.toString(),
                  QString::number(defs::entryNumber(section.section)), section.accent,
                  ButtonArrow::None, section.latinName.toString()}});
        // Bar buttons have no sub-label or number and use the ink as accent.
        const auto bar = [](const char *label, ButtonArrow arrow, const char *latinName) {
            return ButtonArt{ButtonStyle::Bar,
                             QString::fromUtf8(label),
                             {},
                             {},
                             style::Ink,
                             arrow,
                             QString::fromLatin1(latinName)};
        };
        entries.insert(entries.end(),
                       {{defs::QuitButtonRaised, bar("終了", ButtonArrow::None, "Quit")},
                        {defs::MenuButtonRaised, bar("メニュー", ButtonArrow::None, "Menu")},
                        {defs::BackButtonRaised, bar("戻る", ButtonArrow::Left, "Back")},
                        {defs::NextButtonRaised, bar("次へ", ButtonArrow::Right, "Next")}});
        return entries;
    }();
    for (const Entry &e : table) {
        // Names are compared by content; a null name matches nothing, and where a resource appears
        // twice the earlier entry wins.
        if (pictureResource && std::strcmp(e.resource, pictureResource) == 0)
            return e.art;
    }
    throw ArtworkError(std::string("no button art for picture ") +
                       (pictureResource ? pictureResource : "(none)"));
}

} // namespace quilox::artwork
