/*
 * Paints the splash and menu pictures and builds their screen-reader text from the same word
 * structs, so both always carry identical words. splashArtwork layers a ray burst, a translucent
 * disc and ring, a tilted ribbon, an outlined title, a tagline and a bottom strip, and it throws
 * if the strip's words cannot fit. menuArtwork draws a two-page spread. The left page holds a
 * summary, a patchwork island and a facts box. The right page holds a contents panel whose pressed
 * button faces, page labels, highlights box and prompt are placed from defs::menuButton
 * rectangles. A static_assert checks at build time that the highlights box fits between the last
 * section entry and the Quit button.
 */
#include "artwork_error.h"
#include "button_face.h"
#include "lettering.h"
#include "page_common.h"
#include "pages.h"
#include "style.h"

#include <screen_definitions.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace quilox::artwork {
namespace {

using style::colour;

// The sections' names on the splash's strip, in the order of their rows.
QString sectionTitles()
{
    // Joins every section title in defs::Sections order, with a full-width ampersand padded by
    // ideographic spaces between them. With no sections the result is empty.
    QStringList titles;
    for (const defs::SectionDef &section : defs::Sections)
        titles << section.title.toString();
    return titles.join(QStringLiteral("　＆　"));
}

// The contents panel: the sections' entries one under another (their rows of
// MenuButtons), then the box of highlights, which must end above 終了.
constexpr int HighlightsGapPx = 18;
constexpr int HighlightsHeightPx = 168;
// It is constexpr so the static_assert below can check it. It reads Sections.back(), so at least
// one section must exist.
constexpr int highlightsTopPx()
{
    return defs::menuButton(defs::Sections.back().entry).rect().bottom() + HighlightsGapPx;
}
// More or taller section entries push the highlights box down. This assertion breaks the build
// before that box can reach the Quit button.
static_assert(highlightsTopPx() + HighlightsHeightPx <
                  defs::menuButton(defs::MenuButton::Quit).rect().top(),
              "the contents panel has room for every section's entry and the highlights above "
              "the Quit button");

// Between the feature's words and the sections' names on the splash's strip.
constexpr qreal SplashStripMarginPx = 24;
// The fit check in splashArtwork demands at least this much space between the left-aligned feature
// words and the right-aligned section names.
constexpr qreal SplashStripGapPx = 24;

// Only the even-numbered wedges are painted, so 28 wedges give 14 Sun rays. Each wedge spans
// 2π/28, about 12.9 degrees.
constexpr int BurstRays = 28;
constexpr qreal BurstRadiusPx = 520;
// Shared centre of the burst, the glow, the disc and ring, the ribbon and the title.
constexpr QPointF SplashCentrePx{300, 186};
// The stroke straddles the glyph edge and the fill is painted over it, so only half of it (3.5 px)
// shows outside the letters.
constexpr qreal TitleOutlinePx = 7;

// The words of the splash and the menu; drawn into the pictures and written
// beside them for screen readers.
struct SplashWords {
    // The kicker is both drawn on the ribbon and prefixed directly to the product name in
    // splashText.
    QString kicker = QStringLiteral("今月の");
    QString tagline = QStringLiteral("縫い合わせて、世界をつくる。");
    QString feature = QStringLiteral("MONTHLY FEATURE");
    // Built from defs::Sections on first use of splashWords, so the strip always names the current
    // sections.
    QString sections = sectionTitles();
    QString prompt = QStringLiteral("クリックでスタート");
};

struct MenuWords {
    QString tag = QStringLiteral("今月の特集");
    QString tagLatin = QStringLiteral("FEATURE STORY");
    QString tagline = QStringLiteral("縫い合わせて、世界をつくる。");
    QString summary =
        QStringLiteral("裂けてしまった布の大陸を、一本の針で縫い直していくファンタジー"
                       "RPG。土地と土地をつなぐたびに、新しい道と物語が生まれる。"
                       "今月は登場人物と遊び方を一挙紹介！");
    // Each pair is a label and a value. They are drawn as one row of the facts box and written as
    // "label：value" in menuText.
    std::array<std::pair<QString, QString>, 3> facts{{
        {QStringLiteral("ジャンル"), QStringLiteral("パッチワーク・ファンタジーRPG")},
        {QStringLiteral("発売予定"), QStringLiteral("今冬")},
        {QStringLiteral("プレイ人数"), QStringLiteral("１人")},
    }};
    QString contents = QStringLiteral("もくじ");
    QString contentsLatin = QStringLiteral("CONTENTS");
    QString highlightsTitle = QStringLiteral("今月の見どころ");
    // Exactly three entries. menuArtwork spaces them 40 px apart inside the fixed-height
    // highlights box.
    std::array<QString, 3> highlights{
        QStringLiteral("旅の仲間４人のプロフィールを大公開"),
        QStringLiteral("縫って広がる世界のしくみを図解"),
        QStringLiteral("開発チームおすすめの序盤の進め方"),
    };
    QString prompt = QStringLiteral("見たい項目をクリック");
};

// The function-local static is built once, on the first call. Pictures and text therefore read the
// same instance.
const SplashWords &splashWords()
{
    static const SplashWords words;
    return words;
}

const MenuWords &menuWords()
{
    static const MenuWords words;
    return words;
}

void drawBurst(QPainter &p)
{
    // Paints the Flame background over the whole logical artwork area before the rays go on top.
    p.fillRect(QRect(QPoint(0, 0), defs::ArtworkSizePx), colour(style::Flame));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Sun));
    const qreal step = 2 * std::numbers::pi / BurstRays;
    // Stepping by two paints wedge i to i+1 and skips i+1 to i+2, leaving the background showing
    // between the rays.
    for (int i = 0; i < BurstRays; i += 2) {
        QPainterPath ray;
        ray.moveTo(SplashCentrePx);
        ray.lineTo(SplashCentrePx +
                   BurstRadiusPx * QPointF(std::cos(i * step), std::sin(i * step)));
        ray.lineTo(SplashCentrePx +
                   BurstRadiusPx * QPointF(std::cos((i + 1) * step), std::sin((i + 1) * step)));
        ray.closeSubpath();
        p.drawPath(ray);
    }
    // The glow radius is 0.75 × 520 = 390 px. Beyond that, the default pad spread keeps the last,
    // dark translucent stop, which darkens the corners.
    QRadialGradient glow(SplashCentrePx, BurstRadiusPx * 0.75);
    glow.setColorAt(0.0, QColor(255, 255, 240, 235));
    glow.setColorAt(0.28, QColor(255, 244, 200, 120));
    glow.setColorAt(0.6, QColor(230, 90, 20, 30));
    glow.setColorAt(1.0, QColor(120, 30, 10, 150));
    p.setBrush(glow);
    // The pen is still NoPen here, so only the gradient fill is drawn over the whole area.
    p.drawRect(QRect(QPoint(0, 0), defs::ArtworkSizePx));
    p.restore();
}

void drawStitchedRing(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Qt dash lengths are in units of pen width, so {3, 3} at 2.5 px gives 7.5 px dashes and 7.5
    // px gaps, with round caps lengthening each dash.
    QPen pen(c, 2.5, Qt::CustomDashLine, Qt::RoundCap);
    pen.setDashPattern({3, 3});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void drawOutlinedTitle(QPainter &p, const QPainterPath &path, const QColor &fill,
                       const QColor &outline, const QColor &shadow)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shadow is painted first, offset 4 right and 5 down. Translating back before the outline
    // keeps the outline and fill unshifted.
    p.translate(4, 5);
    p.fillPath(path, shadow);
    p.strokePath(path, QPen(shadow, TitleOutlinePx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.translate(-4, -5);
    p.strokePath(path, QPen(outline, TitleOutlinePx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The fill goes last, covering the inner half of the outline stroke.
    p.fillPath(path, fill);
    p.restore();
}

QPainterPath centredPath(const QString &text, const QFont &font, qreal centreX, qreal baseline)
{
    // Centres the text by shifting its start left by half its width. For example, a 200 px title
    // centred at x 300 starts at x 200.
    const qreal width = letteringWidth(text, font);
    return letteringPath(QPointF(centreX - width / 2, baseline), text, font);
}

// A tilted patchwork island: the product's motif.
void drawPatchworkIsland(QPainter &p, const QRectF &box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The sky runs from Sky at the box top to Paper at its bottom.
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, colour(style::Sky));
    sky.setColorAt(1, colour(style::Paper));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(box, 8, 8);
    // The clip keeps the clouds, needle and thread inside the box. The final restore removes it.
    p.setClipRect(box);

    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QRectF(box.left() + 18, box.top() + 22, 60, 18));
    p.drawEllipse(QRectF(box.left() + 40, box.top() + 14, 40, 20));
    p.drawEllipse(QRectF(box.right() - 80, box.top() + 30, 56, 16));

    const QPointF c(box.center().x(), box.center().y() + 8);
    constexpr int Cells = 4;
    constexpr qreal CellPx = 24;
    const std::array<QRgb, 6> patches{style::Coral, style::Teal, style::Sun,
                                      style::Plum,  style::Leaf, style::OrangeDark};
    // QTransform applies these calls to points in reverse order. Each point is rotated 45°,
    // squashed to 0.55 height, then moved to the island's centre, which turns the square grid into
    // a flattened diamond.
    QTransform iso;
    iso.translate(c.x(), c.y() - 28);
    iso.scale(1.0, 0.55);
    iso.rotate(45);

    // The island's earth below its quilted top.
    const qreal halfWidth = CellPx * Cells * std::numbers::sqrt2 / 2;
    const QPointF leftCorner(c.x() - halfWidth, c.y() - 28);
    const QPointF rightCorner(c.x() + halfWidth, c.y() - 28);
    const QPointF frontCorner(c.x(), c.y() - 28 + halfWidth * 0.55);
    QPainterPath under;
    under.moveTo(leftCorner);
    under.lineTo(frontCorner);
    under.lineTo(rightCorner);
    under.lineTo(rightCorner + QPointF(-6, 12));
    under.quadTo(c.x() + 40, c.y() + 40, c.x() + 4, c.y() + 66);
    under.quadTo(c.x() - 36, c.y() + 38, leftCorner.x() + 6, leftCorner.y() + 12);
    under.closeSubpath();
    p.setBrush(QColor(0x8a, 0x5a, 0x3c));
    p.drawPath(under);
    // A darker copy of the right half of the earth, shading the underside.
    QPainterPath underShade;
    underShade.moveTo(frontCorner);
    underShade.lineTo(rightCorner);
    underShade.lineTo(rightCorner + QPointF(-6, 12));
    underShade.quadTo(c.x() + 40, c.y() + 40, c.x() + 4, c.y() + 66);
    underShade.closeSubpath();
    p.setBrush(QColor(0x6c, 0x43, 0x2b));
    p.drawPath(underShade);
    // A 5 px Leaf band under the two front edges of the diamond shows as the grass's thickness.
    p.setBrush(colour(style::Leaf));
    p.drawPolygon(QPolygonF({leftCorner, frontCorner, rightCorner, rightCorner + QPointF(0, 5),
                             frontCorner + QPointF(0, 5), leftCorner + QPointF(0, 5)}));

    p.save();
    // Combining with the current transform keeps any scaling already set on the painter.
    p.setTransform(iso, true);
    // half is 48, so the grid is centred on the transform's origin.
    const qreal half = CellPx * Cells / 2;
    for (int row = 0; row < Cells; ++row) {
        for (int col = 0; col < Cells; ++col) {
            const QRectF cell(-half + col * CellPx, -half + row * CellPx, CellPx, CellPx);
            p.setPen(Qt::NoPen);
            // The colour index is (row·5 + col·3) mod 6. For row 1 and col 2 that gives 11 mod 6 =
            // 5, OrangeDark. A step across adds 3 and a step down adds 5, so neighbouring cells
            // never share a colour.
            p.setBrush(colour(patches[static_cast<size_t>((row * 5 + col * 3) % 6)]));
            p.drawRect(cell);
        }
    }
    // This pen is not cosmetic, so the dashes and width are squashed by the iso transform along
    // with the cells.
    QPen stitch(colour(style::White), 1.4, Qt::CustomDashLine);
    stitch.setDashPattern({2.5, 2.0});
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    // The loop runs Cells + 1 times, so the outer border is stitched as well as the inner seams.
    for (int i = 0; i <= Cells; ++i) {
        p.drawLine(QPointF(-half + i * CellPx, -half), QPointF(-half + i * CellPx, half));
        p.drawLine(QPointF(-half, -half + i * CellPx), QPointF(half, -half + i * CellPx));
    }
    p.restore();

    // A little tower with a flag.
    const QPointF base(c.x() + 8, c.y() - 36);
    p.setPen(QPen(colour(style::Ink), 1.2));
    p.setBrush(colour(style::Paper));
    p.drawRect(QRectF(base.x() - 7, base.y() - 30, 14, 30));
    p.setBrush(colour(style::Coral));
    QPainterPath roof;
    roof.moveTo(base.x() - 10, base.y() - 30);
    roof.lineTo(base.x(), base.y() - 46);
    roof.lineTo(base.x() + 10, base.y() - 30);
    roof.closeSubpath();
    p.drawPath(roof);
    // The flagpole rises 12 px above the roof apex. The flag triangle hangs from its top.
    p.drawLine(QPointF(base.x(), base.y() - 46), QPointF(base.x(), base.y() - 58));
    p.setBrush(colour(style::Sun));
    p.drawPolygon(
        QPolygonF({QPointF(base.x(), base.y() - 58), QPointF(base.x() + 12, base.y() - 54),
                   QPointF(base.x(), base.y() - 50)}));

    // A giant needle and thread sweeping across the sky.
    p.setPen(QPen(colour(style::InkSoft), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The needle runs diagonally down-left from the top-right corner, and a small Paper dot at its
    // upper end marks the eye.
    p.drawLine(QPointF(box.right() - 30, box.top() + 16),
               QPointF(box.right() - 86, box.top() + 72));
    p.setPen(QPen(colour(style::Paper), 1));
    p.drawEllipse(QPointF(box.right() - 33, box.top() + 19), 1.5, 1.5);
    QPen thread(colour(style::Coral), 1.5);
    p.setPen(thread);
    p.setBrush(Qt::NoBrush);
    QPainterPath t;
    t.moveTo(box.right() - 32, box.top() + 18);
    // The thread starts at the eye and curves down to the lower left of the box.
    t.cubicTo(box.right() - 10, box.top() + 60, box.left() + 40, box.bottom() - 10, box.left() + 30,
              box.bottom() - 40);
    p.drawPath(t);
    p.restore();
}

} // namespace

// Every coordinate below is in logical artwork pixels. The scale is handled by newArtwork.
QImage splashArtwork(qreal scale)
{
    QImage image = newArtwork(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBurst(p);

    p.setPen(Qt::NoPen);
    // A translucent cream disc of radius 150 behind the title, with the stitched ring 10 px inside
    // its edge.
    p.setBrush(QColor(255, 250, 236, 200));
    p.drawEllipse(SplashCentrePx, 150, 150);
    drawStitchedRing(p, SplashCentrePx, 140, colour(style::OrangeDark));

    // Kicker ribbon above the title.
    const QFont kickerFont = letteringFont(Typeface::SerifBold, style::HeadlinePx);
    const SplashWords &words = splashWords();
    const QString &kicker = words.kicker;
    // The ribbon is the kicker's width plus 18 px on each side. The polygon reaches 14 px further
    // out, with ends notched 4 px in at mid-height (19 of 38).
    const qreal kickerWidth = letteringWidth(kicker, kickerFont) + 36;
    const QRectF ribbon(SplashCentrePx.x() - kickerWidth / 2, 78, kickerWidth, 38);
    p.save();
    // Translating to the centre, rotating and translating back tilts the ribbon 4° anticlockwise
    // about its own centre.
    p.translate(ribbon.center());
    p.rotate(-4);
    p.translate(-ribbon.center());
    p.setBrush(colour(style::Ink));
    p.drawPolygon(
        QPolygonF({ribbon.topLeft() + QPointF(-14, 0), ribbon.topRight() + QPointF(14, 0),
                   ribbon.topRight() + QPointF(4, 19), ribbon.bottomRight() + QPointF(14, 0),
                   ribbon.bottomLeft() + QPointF(-14, 0), ribbon.topLeft() + QPointF(-4, 19)}));
    drawLettering(p, ribbon, Qt::AlignCenter, kicker, kickerFont, colour(style::Sun));
    p.restore();

    const QFont titleFont = letteringFont(Typeface::SerifBold, style::DisplayPx);
    // The title's baseline is at y 218, horizontally centred on the burst.
    drawOutlinedTitle(p,
                      centredPath(defs::ProductName.toString(), titleFont, SplashCentrePx.x(), 218),
                      colour(style::White), colour(style::Ink), QColor(90, 30, 0, 110));

    const QFont tagFont = letteringFont(Typeface::SansBold, style::SubheadPx + 3);
    drawLettering(p, QRectF(0, 236, defs::ArtworkSizePx.width(), 30), Qt::AlignCenter,
                  words.tagline, tagFont, colour(style::Ink));

    const QRectF strip(0, 346, defs::ArtworkSizePx.width(), 48);
    p.fillRect(strip, colour(style::Ink));
    // Two 1 px Sun rules, 3 px inside the strip's top edge and 4 px inside its bottom edge.
    p.fillRect(QRectF(0, strip.top() + 3, strip.width(), 1), colour(style::Sun));
    p.fillRect(QRectF(0, strip.bottom() - 4, strip.width(), 1), colour(style::Sun));
    const QFont stripFont = letteringFont(Typeface::SansBold, style::SubheadPx);
    // The feature words, the 24 px gap and the section names must fit inside the strip less its
    // two 24 px margins. Otherwise the build of the picture fails, naming the sections.
    if (letteringWidth(words.feature, stripFont) + SplashStripGapPx +
            letteringWidth(words.sections, stripFont) >
        strip.width() - 2 * SplashStripMarginPx)
        throw ArtworkError("the sections' names do not fit the splash's strip: " +
                           words.sections.toStdString());
    // Feature left and sections right, each 24 px from its edge. The check above guarantees at
    // least 24 px between them.
    drawLettering(p, strip.adjusted(SplashStripMarginPx, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                  words.feature, stripFont, colour(style::Sun));
    drawLettering(p, strip.adjusted(0, 0, -SplashStripMarginPx, 0),
                  Qt::AlignRight | Qt::AlignVCenter, words.sections, stripFont,
                  colour(style::White));
    // The prompt sits under the strip, right-aligned 24 px from the right edge.
    drawLettering(p, QRectF(0, 396, defs::ArtworkSizePx.width() - 24, 22),
                  Qt::AlignRight | Qt::AlignVCenter, words.prompt,
                  letteringFont(Typeface::Sans, style::CaptionPx + 1), colour(style::White));
    return image;
}

QImage menuArtwork(qreal scale)
{
    QImage image = newArtwork(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int width = defs::ArtworkSizePx.width();
    const int height = defs::ArtworkSizePx.height();
    // The fold splits the spread into equal left and right pages.
    const int fold = width / 2;
    constexpr int Margin = 20;

    // Left page: the product summary.
    p.fillRect(QRect(0, 0, fold, height), colour(style::Paper));
    p.fillRect(QRect(fold, 0, width - fold, height), colour(style::White));
    // A 48 px band centred on the fold darkens to translucent brown at the fold and fades to clear
    // at both ends, shading the gutter.
    QLinearGradient gutter(fold - 24, 0, fold + 24, 0);
    gutter.setColorAt(0, QColor(0, 0, 0, 0));
    gutter.setColorAt(0.5, QColor(60, 40, 20, 60));
    gutter.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(fold - 24, 0, 48, height), gutter);

    const MenuWords &words = menuWords();
    const QRectF tag(Margin, 16, 78, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::OrangeDark));
    p.drawRect(tag);
    drawLettering(p, tag, Qt::AlignCenter, words.tag,
                  letteringFont(Typeface::SansBold, style::CaptionPx + 1), colour(style::White));
    drawLettering(p, QRectF(tag.right() + 8, tag.top(), 160, tag.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, words.tagLatin,
                  letteringFont(Typeface::SansBold, style::CaptionPx), colour(style::OrangeDark));

    // Starts 2 px left of the margin, so the large serif title lines up visually with the smaller
    // text below.
    drawLettering(p, QRectF(Margin - 2, 36, fold - Margin, 48), Qt::AlignLeft | Qt::AlignVCenter,
                  defs::ProductName.toString(), letteringFont(Typeface::SerifBold, style::TitlePx),
                  colour(style::Ink));
    drawLettering(p, QRectF(Margin, 84, fold - Margin, 20), Qt::AlignLeft | Qt::AlignVCenter,
                  words.tagline, letteringFont(Typeface::SansBold, style::SubheadPx - 1),
                  colour(style::Coral));

    drawPatchworkIsland(p, QRectF(Margin, 110, fold - 2 * Margin, 136));

    drawParagraph(p, QRectF(Margin, 254, fold - 2 * Margin, 80), words.summary, style::BodyPx,
                  style::Ink);

    // The box is 54 px tall for three 14 px rows spaced 14.5 px apart, starting 5 px down. The
    // last row spans 34 to 48.
    const QRectF facts(Margin, 338, fold - 2 * Margin, 54);
    p.setPen(QPen(colour(style::InkFaint), 1));
    p.setBrush(colour(style::PaperShade));
    p.drawRoundedRect(facts, 4, 4);
    const auto &rows = words.facts;
    const QFont labelFont = letteringFont(Typeface::SansBold, style::CaptionPx);
    const QFont valueFont = letteringFont(Typeface::Sans, style::CaptionPx + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const qreal y = facts.top() + 5 + static_cast<qreal>(i) * 14.5;
        // The label column is 64 px wide at 10 px in. Values start at 76 px and end 4 px short of
        // the box's right edge.
        drawLettering(p, QRectF(facts.left() + 10, y, 64, 14), Qt::AlignLeft | Qt::AlignVCenter,
                      rows[i].first, labelFont, colour(style::OrangeDark));
        drawLettering(p, QRectF(facts.left() + 76, y, facts.width() - 80, 14),
                      Qt::AlignLeft | Qt::AlignVCenter, rows[i].second, valueFont,
                      colour(style::Ink));
    }
    // The page number of the left page, at its foot.
    drawLettering(p, QRectF(Margin, 400, 120, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("2"), letteringFont(Typeface::SansBold, style::CaptionPx),
                  colour(style::InkSoft));

    // Right page: the contents panel.
    using defs::MenuButton;
    const QRect quit = defs::menuButton(MenuButton::Quit).rect();
    const int panelLeft = fold + Margin;
    drawLettering(p, QRectF(panelLeft, 10, 120, 30), Qt::AlignLeft | Qt::AlignVCenter,
                  words.contents, letteringFont(Typeface::SerifBold, style::HeadlinePx - 4),
                  colour(style::Ink));
    drawLettering(p, QRectF(panelLeft + 76, 10, 120, 30), Qt::AlignLeft | Qt::AlignVCenter,
                  words.contentsLatin, letteringFont(Typeface::SansBold, style::CaptionPx),
                  colour(style::OrangeDark));
    p.fillRect(QRectF(panelLeft, 39, width - panelLeft - Margin, 2), colour(style::Ink));

    // Menu buttons without a picture get no face in the artwork.
    for (const defs::ControlDef &button : defs::MenuButtons) {
        if (button.picture == nullptr)
            continue;
        drawButtonFace(p, button.rect(), buttonArtFor(button.picture), ButtonLook::Pressed);
    }

    // Beside each entry, the page its section starts on: the sections follow this
    // spread's two pages, four pages each.
    constexpr int SpreadPages = 2;
    const QFont pageFont = letteringFont(Typeface::Sans, style::CaptionPx);
    for (const defs::SectionDef &section : defs::Sections) {
        const QRect entry = defs::menuButton(section.entry).rect();
        // The first page is 2 + 1 + section index × PagesPerSection. At four pages per section,
        // index 0 gives P.3 and index 1 gives P.7.
        const int firstPage =
            SpreadPages + 1 + static_cast<int>(section.section) * defs::PagesPerSection;
        // The label fills the space from the panel's left edge to 4 px before the entry's button,
        // on the same row.
        drawLettering(p,
                      QRectF(panelLeft, entry.top(), entry.left() - panelLeft - 4, entry.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("P.%1").arg(firstPage),
                      pageFont, colour(style::InkSoft));
    }

    // The top comes from highlightsTopPx, so the static_assert above guarantees the box ends above
    // Quit.
    const QRectF highlights(panelLeft, highlightsTopPx(), width - panelLeft - Margin,
                            HighlightsHeightPx);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Paper));
    p.drawRoundedRect(highlights, 6, 6);
    drawLettering(p, highlights.adjusted(12, 8, -12, 0), Qt::AlignLeft | Qt::AlignTop,
                  words.highlightsTitle, letteringFont(Typeface::SansBold, style::SubheadPx - 1),
                  colour(style::OrangeDark));
    const auto &points = words.highlights;
    for (size_t i = 0; i < points.size(); ++i) {
        // Points start 38 px below the box top and sit 40 px apart (38, 78, 118). The last 40 px
        // paragraph ends at 158, inside the 168 px box.
        const qreal y = highlights.top() + 38 + static_cast<qreal>(i) * 40;
        drawNumberBadge(p, QRectF(highlights.left() + 12, y, 20, 20),
                        QString::number(static_cast<int>(i) + 1), style::OrangeDark);
        drawParagraph(p, QRectF(highlights.left() + 40, y + 1, highlights.width() - 52, 40),
                      points[i], style::BodyPx, style::Ink);
    }
    // The prompt shares the Quit button's row, right-aligned to end 12 px before the button.
    drawLettering(p, QRectF(panelLeft, quit.top(), quit.left() - panelLeft - 12, quit.height()),
                  Qt::AlignRight | Qt::AlignVCenter, words.prompt,
                  letteringFont(Typeface::Sans, style::CaptionPx), colour(style::InkSoft));
    return image;
}

// One line per drawn element, in drawing order. The kicker and product name form a single line
// because they read as one phrase.
QString splashText()
{
    const SplashWords &w = splashWords();
    return QStringList{w.kicker + defs::ProductName.toString(), w.tagline, w.feature, w.sections,
                       w.prompt}
        .join(u'\n');
}

QString menuText()
{
    const MenuWords &w = menuWords();
    QStringList lines{w.tag, w.tagLatin, defs::ProductName.toString(), w.tagline, w.summary};
    // Each fact becomes its label, a full-width colon and its value.
    for (const auto &[label, value] : w.facts)
        lines << label + u'：' + value;
    lines << w.contents + u' ' + w.contentsLatin << w.highlightsTitle;
    // The highlights are numbered from 1 with a full-width full stop, matching the badges drawn in
    // the picture.
    for (std::size_t i = 0; i < w.highlights.size(); ++i)
        lines << QString::number(i + 1) + u'．' + w.highlights[i];
    lines << w.prompt;
    return lines.join(u'\n');
}

} // namespace quilox::artwork
