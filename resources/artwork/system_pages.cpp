/*
 * Draws the four pages of the System section and produces their plain text. topics() holds each
 * page's title, Latin label, lead, three numbered points and a diagram kind, and the 1-based page
 * number picks the entry. drawSystemPage paints the diagram panel through drawDiagram, which fills
 * a gridded frame and dispatches to one of four diagram routines, then lays out the text column to
 * its right. systemPageText returns the same words as newline-joined lines and adds the
 * pattern-bonus rows, which are stored once so the drawn table and the text always agree.
 */
#include "lettering.h"
#include "page_common.h"
#include "pages.h"
#include "style.h"

#include <screen_definitions.h>

#include <QPainter>
#include <QPainterPath>

#include <QtMath>

#include <array>
#include <cmath>

namespace quilox::artwork {
namespace {

using style::colour;

// Selects which routine drawDiagram runs for a topic.
enum class Diagram { PatchMap, ThreadTimeline, ClothFusion, GrowthBoard };

struct Point {
    QString heading;
    QString body;
};

// Each diagram routine places callouts numbered 1 to 3, matching the three points, so changing the
// number of points would leave the badges and callouts out of step.
struct SystemTopic {
    QString title;
    QString latin;
    QString lead;
    std::array<Point, 3> points;
    Diagram diagram;
};

// Built once on first call as a function-local static. Entry n − 1 holds page n, so the order of
// the entries is the page order.
const std::array<SystemTopic, defs::PagesPerSection> &topics()
{
    static const std::array<SystemTopic, defs::PagesPerSection> list{{
        {QStringLiteral("パッチ探索"),
         QStringLiteral("EXPLORATION"),
         QStringLiteral("大陸は四角い「パッチ」の集まり。縫い合わせた分だけ世界が広がる。"),
         {{{QStringLiteral("パッチをめぐる"),
            QStringLiteral("草原、砂漠、雪原など、土地ごとに景色も敵も変わる。")},
           {QStringLiteral("縫って道をつなぐ"),
            QStringLiteral("隣のパッチと縫い合わせると、新しい道が開ける。")},
           {QStringLiteral("ほつれに注意"),
            QStringLiteral("ほつれたパッチには強敵と宝物が眠っている。")}}},
         Diagram::PatchMap},
        {QStringLiteral("ステッチバトル"),
         QStringLiteral("BATTLE"),
         QStringLiteral("行動の順番は一本の「糸」で表示。糸を読んで先手を取ろう。"),
         {{{QStringLiteral("糸の上の行動順"),
            QStringLiteral("敵も味方も、画面上部の糸の上を左へ進んで行動する。")},
           {QStringLiteral("連携ステッチ"),
            QStringLiteral("同じ色の糸で結ばれた仲間は、続けて連携攻撃。")},
           {QStringLiteral("糸を断つ"),
            QStringLiteral("敵の糸を断ち切ると、その行動を後ろへ送れる。")}}},
         Diagram::ThreadTimeline},
        {QStringLiteral("布合成"),
         QStringLiteral("CRAFTING"),
         QStringLiteral("旅で集めた布切れを重ねて縫えば、装備や魔法の布ができあがる。"),
         {{{QStringLiteral("二枚を重ねる"),
            QStringLiteral("手持ちの布切れから二枚を選んで縫い合わせる。")},
           {QStringLiteral("組み合わせは無数"),
            QStringLiteral("素材の組み合わせで、武具にも魔法の布にもなる。")},
           {QStringLiteral("模様ボーナス"),
            QStringLiteral("模様がそろうと、特別な効果がひとつ付く。")}}},
         Diagram::ClothFusion},
        {QStringLiteral("成長ボード"),
         QStringLiteral("GROWTH"),
         QStringLiteral("戦いで得た「糸玉」を使い、キャラクターごとのボードを縫い進める。"),
         {{{QStringLiteral("糸玉でマスを縫う"),
            QStringLiteral("隣り合うマスを順に縫うと、能力が上がっていく。")},
           {QStringLiteral("ボードは一人ずつ"),
            QStringLiteral("形もマスの並びも、キャラクターごとに違う。")},
           {QStringLiteral("一周で新技"),
            QStringLiteral("ボードの輪を一周縫い終えると、新しい技を覚える。")}}},
         Diagram::GrowthBoard},
    }};
    return list;
}

// Indexed modulo 6 by both the patch map and the growth board.
constexpr std::array<QRgb, 6> PatchColours{style::Coral, style::Teal, style::Sun,
                                           style::Plum,  style::Leaf, style::OrangeDark};

// Read both by drawClothFusion, which paints it as a table, and by systemPageText, which writes it
// as lines, so both show the same three rows.
struct PatternBonusTable {
    QString title = QStringLiteral("模様ボーナスの例");
    std::array<std::pair<QString, QString>, 3> rows{{
        {QStringLiteral("しま×しま"), QStringLiteral("すばやさ＋１０％")},
        {QStringLiteral("水玉×水玉"), QStringLiteral("魔法の消費をへらす")},
        {QStringLiteral("星×星"), QStringLiteral("戦闘後に糸玉が増える")},
    }};
};

const PatternBonusTable &patternBonuses()
{
    static const PatternBonusTable table;
    return table;
}

// Zero-pads the page number to two digits and adds two spaces before the label, e.g. page 3 with
// "CRAFTING" gives "03  CRAFTING".
QString pageLabel(int page, const QString &latin)
{
    return QStringLiteral("%1  %2").arg(page, 2, 10, QChar(u'0')).arg(latin);
}

QPen stitchPen(const QColor &c, qreal width = 1.4)
{
    QPen pen(c, width, Qt::CustomDashLine, Qt::RoundCap);
    pen.setDashPattern({2.5, 2.0});
    return pen;
}

// A white ring one pixel wider than the badge (radius 11) is drawn first so the callout stands out
// on any fill. save/restore keeps that pen and brush from leaking into the caller.
void drawCallout(QPainter &p, const QPointF &at, int number, QRgb fill)
{
    constexpr qreal DiameterPx = 20;
    p.save();
    p.setPen(QPen(colour(style::White), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, DiameterPx / 2 + 1, DiameterPx / 2 + 1);
    p.restore();
    drawNumberBadge(
        p, QRectF(at.x() - DiameterPx / 2, at.y() - DiameterPx / 2, DiameterPx, DiameterPx),
        QString::number(number), fill);
}

// Draws a 5 × 5 grid of 46 px cells (230 px across), centred horizontally and starting 36 px below
// the box top. Three corner or edge cells are left out so the land looks irregular.
void drawPatchMap(QPainter &p, const QRectF &box)
{
    constexpr int Cols = 5;
    constexpr int Rows = 5;
    constexpr qreal CellPx = 46;
    const QPointF origin(box.center().x() - Cols * CellPx / 2, box.top() + 36);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            // Skips cells at (row 0, col 4), (row 4, col 0) and (row 2, col 4).
            const bool missing = (r == 0 && c == 4) || (r == 4 && c == 0) || (r == 2 && c == 4);
            if (missing)
                continue;
            const QRectF cell(origin.x() + c * CellPx, origin.y() + r * CellPx, CellPx, CellPx);
            // Spreads the six colours over the grid, e.g. row 1, col 2 gives (2 + 6) % 6 = 2,
            // which is Sun, lightened by 18 %.
            const QColor fill =
                colour(PatchColours[static_cast<size_t>((r * 2 + c * 3) % 6)]).lighter(118);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            // The fill is inset 2 px so a gap shows between patches, and the stitched border is
            // inset 5 px inside it.
            p.drawRect(cell.adjusted(2, 2, -2, -2));
            p.setPen(stitchPen(colour(style::White)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(5, 5, -5, -5));
        }
    }
    // The frayed patch.
    const QRectF frayed(origin.x() + 3 * CellPx, origin.y() + 3 * CellPx, CellPx, CellPx);
    p.setPen(QPen(colour(style::Ink), 1.5));
    for (int i = 0; i < 7; ++i)
        p.drawLine(QPointF(frayed.left() + 4 + i * 6, frayed.bottom() - 2),
                   QPointF(frayed.left() + 2 + i * 6, frayed.bottom() + 6));
    // The route sewn so far.
    QPainterPath route;
    // 4.5 − 1 puts the start at the centre of column 0, row 3. From there the route runs to (1,
    // 3), up to (1, 1) and right to (3, 1), where the ink-and-sun dot marks its current end.
    route.moveTo(origin + QPointF(0.5 * CellPx, 4.5 * CellPx - CellPx));
    route.lineTo(origin + QPointF(1.5 * CellPx, 3.5 * CellPx));
    route.lineTo(origin + QPointF(1.5 * CellPx, 1.5 * CellPx));
    route.lineTo(origin + QPointF(3.5 * CellPx, 1.5 * CellPx));
    p.setPen(QPen(colour(style::Ink), 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(route);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Ink));
    p.drawEllipse(origin + QPointF(3.5 * CellPx, 1.5 * CellPx), 7, 7);
    p.setBrush(colour(style::Sun));
    p.drawEllipse(origin + QPointF(3.5 * CellPx, 1.5 * CellPx), 3.5, 3.5);

    // Callout 1 sits on the top-left patch, callout 2 on the route at (2, 1) and callout 3 on the
    // frayed patch, matching the three points' order.
    drawCallout(p, origin + QPointF(0.5 * CellPx, 0.5 * CellPx), 1, style::Teal);
    drawCallout(p, origin + QPointF(2.5 * CellPx, 1.5 * CellPx), 2, style::Teal);
    drawCallout(p, frayed.center(), 3, style::Teal);
}

// Enemies are drawn as diamonds and allies as circles, both with the same radius. The letter's
// pixel size equals the radius, so a 14 px token gets 14 px lettering.
void drawToken(QPainter &p, const QPointF &at, qreal radius, QRgb fill, const QString &letter,
               bool enemy)
{
    p.setPen(QPen(colour(style::White), 2));
    p.setBrush(colour(fill));
    if (enemy) {
        QPolygonF diamond({at + QPointF(0, -radius), at + QPointF(radius, 0),
                           at + QPointF(0, radius), at + QPointF(-radius, 0)});
        p.drawPolygon(diamond);
    } else {
        p.drawEllipse(at, radius, radius);
    }
    drawLettering(
        p, QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
        letter, letteringFont(Typeface::SansBold, static_cast<int>(radius)), colour(style::White));
}

// Puts the turn-order thread 70 px below the box top, inset 24 px on each side.
void drawThreadTimeline(QPainter &p, const QRectF &box)
{
    const qreal y = box.top() + 70;
    const qreal left = box.left() + 24;
    const qreal right = box.right() - 24;
    QPainterPath thread;
    thread.moveTo(left, y);
    // Each pass appends one 40 px wave: a quadratic up 6 px over the first 20 px and down 6 px
    // over the next 20. The comma operator keeps both segments in the single-statement loop body.
    for (qreal x = left; x < right; x += 40)
        thread.quadTo(x + 10, y - 6, x + 20, y), thread.quadTo(x + 30, y + 6, x + 40, y);
    p.setPen(QPen(colour(style::InkSoft), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(thread);
    // The arrowhead sits at the thread's left end and points left, showing that tokens nearer the
    // left act first.
    QPolygonF arrow({QPointF(left - 10, y), QPointF(left + 2, y - 7), QPointF(left + 2, y + 7)});
    p.setBrush(colour(style::InkSoft));
    p.drawPolygon(arrow);
    drawLettering(p, QRectF(left, y - 44, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("◀ 先に行動"), letteringFont(Typeface::SansBold, style::CaptionPx),
                  colour(style::InkSoft));

    // x is a fraction of the thread's length between left and right, not a pixel position.
    struct Token {
        qreal x;
        QRgb fill;
        QString letter;
        bool enemy;
    };
    const std::array<Token, 5> tokens{{{0.14, style::Coral, QStringLiteral("ミ"), false},
                                       {0.33, style::OrangeDark, QStringLiteral("ガ"), false},
                                       {0.52, style::Ink, QStringLiteral("敵"), true},
                                       {0.70, style::Plum, QStringLiteral("リ"), false},
                                       {0.88, style::Ink, QStringLiteral("敵"), true}}};
    for (const Token &t : tokens)
        drawToken(p, QPointF(left + (right - left) * t.x, y), 14, t.fill, t.letter, t.enemy);

    // The coloured link between two allies.
    const qreal a = left + (right - left) * tokens[0].x;
    const qreal b = left + (right - left) * tokens[1].x;
    p.setPen(QPen(colour(style::Coral), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath link;
    link.moveTo(a, y + 16);
    link.cubicTo(a, y + 40, b, y + 40, b, y + 16);
    p.drawPath(link);

    // The cut thread under the second enemy.
    const qreal e = left + (right - left) * tokens[4].x;
    p.setPen(QPen(colour(style::Coral), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(e - 10, y + 24), QPointF(e + 10, y + 42));
    p.drawLine(QPointF(e - 10, y + 42), QPointF(e + 10, y + 24));

    drawCallout(p, QPointF(left + 4, y + 28), 1, style::Teal);
    drawCallout(p, QPointF((a + b) / 2, y + 50), 2, style::Teal);
    drawCallout(p, QPointF(e, y + 60), 3, style::Teal);

    // A little battle scene below the timeline.
    const QRectF scene(box.left() + 16, y + 84, box.width() - 32, box.bottom() - y - 100);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Sky).lighter(112));
    p.drawRoundedRect(scene, 8, 8);
    p.setBrush(colour(style::Leaf).lighter(120));
    p.drawRect(QRectF(scene.left(), scene.bottom() - 40, scene.width(), 40));
    for (int i = 0; i < 3; ++i) {
        // Each of the three party members stands 38 px right of and 8 px lower than the one
        // before, so their bases sit at scene.bottom() − 40, − 32 and − 24.
        const QPointF base(scene.left() + 40 + i * 38, scene.bottom() - 40 + i * 8);
        p.setBrush(colour(std::array<QRgb, 3>{style::Teal, style::OrangeDark,
                                              style::Plum}[static_cast<size_t>(i)]));
        p.drawRoundedRect(QRectF(base.x() - 12, base.y() - 36, 24, 36), 8, 8);
        p.setBrush(colour(0xfff7d7c0));
        p.drawEllipse(QPointF(base.x(), base.y() - 46), 12, 12);
    }
    p.setBrush(colour(style::Ink));
    const QPointF monster(scene.right() - 60, scene.bottom() - 36);
    p.drawEllipse(monster, 34, 28);
    p.setBrush(colour(style::White));
    p.drawEllipse(monster + QPointF(-12, -6), 6, 7);
    p.drawEllipse(monster + QPointF(10, -6), 6, 7);
    p.setPen(stitchPen(colour(style::Sun), 2));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the sun-coloured stitched mouth starts at 200° and
    // sweeps 140°.
    p.drawArc(QRectF(monster.x() - 20, monster.y() - 2, 40, 20), 200 * 16, 140 * 16);
}

// Rotates the swatch about its own centre by translating there and drawing a rectangle centred on
// the origin. save/restore undoes the transform for the caller.
void drawCloth(QPainter &p, const QRectF &r, QRgb fill, int pattern, qreal angle)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF local(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(Qt::NoPen);
    p.setBrush(colour(fill));
    p.drawRect(local);
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    // Pattern 0 gives vertical stripes every 12 px, and any other value gives a dot grid every 16
    // px.
    if (pattern == 0) {
        for (qreal x = local.left() + 8; x < local.right(); x += 12)
            p.drawLine(QPointF(x, local.top()), QPointF(x, local.bottom()));
    } else {
        p.setBrush(QColor(255, 255, 255, 150));
        p.setPen(Qt::NoPen);
        for (qreal y = local.top() + 10; y < local.bottom(); y += 16)
            for (qreal x = local.left() + 10; x < local.right(); x += 16)
                p.drawEllipse(QPointF(x, y), 3, 3);
    }
    p.setPen(stitchPen(colour(style::White)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(local.adjusted(4, 4, -4, -4));
    p.restore();
}

// Draws a striped coral swatch tilted −8° plus a dotted teal swatch tilted 6°, followed by "＝" and
// the resulting cloak centred 268 px from the box's left edge.
void drawClothFusion(QPainter &p, const QRectF &box)
{
    const qreal y = box.top() + 90;
    drawCloth(p, QRectF(box.left() + 24, y - 34, 70, 70), style::Coral, 0, -8);
    drawCloth(p, QRectF(box.left() + 128, y - 34, 70, 70), style::Teal, 1, 6);
    const QFont opFont = letteringFont(Typeface::SansBold, style::HeadlinePx);
    drawLettering(p, QRectF(box.left() + 94, y - 20, 34, 40), Qt::AlignCenter, QStringLiteral("＋"),
                  opFont, colour(style::Ink));
    drawLettering(p, QRectF(box.left() + 198, y - 20, 34, 40), Qt::AlignCenter,
                  QStringLiteral("＝"), opFont, colour(style::Ink));

    // The finished cloak.
    const QPointF c(box.left() + 268, y);
    QPainterPath cloak;
    cloak.moveTo(c + QPointF(-12, -40));
    cloak.lineTo(c + QPointF(12, -40));
    cloak.cubicTo(c + QPointF(26, -10), c + QPointF(34, 20), c + QPointF(36, 42));
    cloak.lineTo(c + QPointF(-36, 42));
    cloak.cubicTo(c + QPointF(-34, 20), c + QPointF(-26, -10), c + QPointF(-12, -40));
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Coral));
    p.drawPath(cloak);
    p.save();
    // Clipping to the cloak outline and filling a rectangle that starts at the cloak's centre line
    // turns its right half teal. restore removes this clip again.
    p.setClipPath(cloak);
    p.setBrush(colour(style::Teal));
    p.drawRect(QRectF(c.x(), c.y() - 40, 40, 90));
    p.restore();
    p.setPen(stitchPen(colour(style::White), 1.6));
    p.drawLine(c + QPointF(0, -38), c + QPointF(0, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Sun));
    p.drawEllipse(c + QPointF(0, -36), 6, 6);

    drawCallout(p, QPointF(box.left() + 30, y - 42), 1, style::Teal);
    drawCallout(p, QPointF(c.x() + 32, y - 42), 2, style::Teal);

    // Pattern bonus table.
    const QRectF table(box.left() + 16, y + 70, box.width() - 32, box.bottom() - y - 86);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::White));
    p.drawRoundedRect(table, 8, 8);
    drawLettering(p, table.adjusted(12, 8, -12, 0), Qt::AlignLeft | Qt::AlignTop,
                  patternBonuses().title, letteringFont(Typeface::SansBold, style::BodyPx),
                  colour(style::Teal));
    const auto &rows = patternBonuses().rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows start 32 px below the table top and are 26 px apart. Each gets a 1 px rule 21 px
        // below its top, a 100 px pattern column, and a bonus column from 112 px in.
        const qreal ry = table.top() + 32 + static_cast<qreal>(i) * 26;
        p.fillRect(QRectF(table.left() + 12, ry + 21, table.width() - 24, 1),
                   colour(style::PaperShade));
        drawLettering(p, QRectF(table.left() + 12, ry, 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      rows[i].first, letteringFont(Typeface::SansBold, style::BodyPx - 1),
                      colour(style::Ink));
        drawLettering(p, QRectF(table.left() + 112, ry, table.width() - 124, 20),
                      Qt::AlignLeft | Qt::AlignVCenter, rows[i].second,
                      letteringFont(Typeface::Sans, style::BodyPx - 1), colour(style::Ink));
    }
    drawCallout(p, QPointF(table.right() - 16, table.top() + 16), 3, style::Teal);
}

// Places ten nodes on a 100 px ring centred 150 px below the box top. They start at −90°, which is
// the top, and step 36° each; since y grows downward, they run clockwise on screen.
void drawGrowthBoard(QPainter &p, const QRectF &box)
{
    const QPointF c(box.center().x(), box.top() + 150);
    constexpr int RingNodes = 10;
    constexpr qreal RingRadiusPx = 100;
    std::array<QPointF, RingNodes> nodes{};
    for (int i = 0; i < RingNodes; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + i * 360.0 / RingNodes);
        nodes[static_cast<size_t>(i)] =
            c + QPointF(RingRadiusPx * std::cos(a), RingRadiusPx * std::sin(a));
    }
    constexpr int Sewn = 6;
    for (int i = 0; i < RingNodes; ++i) {
        const QPointF a = nodes[static_cast<size_t>(i)];
        const QPointF b = nodes[static_cast<size_t>((i + 1) % RingNodes)];
        // Edges 0→1 up to 4→5 join the six sewn nodes and are drawn solid. The rest, including the
        // closing edge 9→0 that the modulo produces, are drawn as faint stitches.
        p.setPen(i < Sewn - 1 ? QPen(colour(style::Teal), 4, Qt::SolidLine, Qt::RoundCap)
                              : stitchPen(colour(style::InkFaint), 2));
        p.drawLine(a, b);
    }
    // Nodes are drawn after the edges so their squares cover the line ends. Nodes 0 to 5 are
    // coloured and the rest are left as PaperShade.
    for (int i = 0; i < RingNodes; ++i) {
        const bool done = i < Sewn;
        p.setPen(QPen(colour(style::White), 2));
        p.setBrush(done ? colour(PatchColours[static_cast<size_t>(i % 6)])
                        : colour(style::PaperShade));
        p.drawRoundedRect(QRectF(nodes[static_cast<size_t>(i)] - QPointF(13, 13), QSizeF(26, 26)),
                          5, 5);
    }
    // The new skill in the centre.
    p.setPen(Qt::NoPen);
    p.setBrush(colour(style::Sun));
    QPainterPath star;
    // Alternates radius 34 and 15 every 36°, starting at the top, which yields a five-pointed
    // star.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? 34 : 15;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
    drawLettering(p, QRectF(c.x() - 30, c.y() - 10, 60, 20), Qt::AlignCenter,
                  QStringLiteral("新技"), letteringFont(Typeface::SansBold, style::BodyPx),
                  colour(style::Ink));

    // A ball of thread.
    const QPointF ball(box.left() + 36, box.bottom() - 36);
    p.setBrush(colour(style::Coral));
    p.drawEllipse(ball, 18, 18);
    p.setPen(QPen(colour(style::White), 1.4));
    p.setBrush(Qt::NoBrush);
    // Three 120° arcs from 60°, offset 6 px apart horizontally, suggest the wound thread.
    for (int i = -1; i <= 1; ++i)
        p.drawArc(QRectF(ball.x() - 16 + i * 6, ball.y() - 16, 32, 32), 60 * 16, 120 * 16);
    p.setPen(QPen(colour(style::Coral), 1.5));
    QPainterPath loose;
    loose.moveTo(ball + QPointF(16, 8));
    // nodes[Sewn] is index 6, the first unsewn node. The loose thread ends there, and callout 1
    // marks it.
    loose.cubicTo(ball + QPointF(50, 20), nodes[Sewn] + QPointF(-60, 60), nodes[Sewn]);
    p.drawPath(loose);

    drawCallout(p, nodes[Sewn] + QPointF(16, -16), 1, style::Teal);
    drawCallout(p, nodes[2] + QPointF(18, -14), 2, style::Teal);
    drawCallout(p, c + QPointF(28, -30), 3, style::Teal);
}

// Fills the rounded frame, clips to it so the faint 16 px grid and the chosen diagram stay inside
// the frame, then dispatches on the diagram kind. restore drops the clip and antialiasing before
// the teal outline is drawn over the edge.
void drawDiagram(QPainter &p, const QRectF &box, Diagram diagram)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(box, 10, 10);
    p.fillPath(frame, colour(style::TealPale));
    p.setClipPath(frame);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (qreal x = box.left() + 12; x < box.right(); x += 16)
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    for (qreal y = box.top() + 12; y < box.bottom(); y += 16)
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    switch (diagram) {
    case Diagram::PatchMap:
        drawPatchMap(p, box);
        break;
    case Diagram::ThreadTimeline:
        drawThreadTimeline(p, box);
        break;
    case Diagram::ClothFusion:
        drawClothFusion(p, box);
        break;
    case Diagram::GrowthBoard:
        drawGrowthBoard(p, box);
        break;
    }
    p.restore();
    outlinePanel(p, box, style::Teal, 2);
}

} // namespace

// page is 1-based. page − 1 indexes topics(), and at() throws std::out_of_range for anything
// outside 1 to 4 (page 0 wraps to the largest size_t).
void drawSystemPage(QPainter &p, const SectionLook &look, int page)
{
    const SystemTopic &topic = topics().at(static_cast<size_t>(page - 1));

    const QRectF diagram = leftPanel(318);
    drawDiagram(p, diagram, topic.diagram);

    // The text column starts 18 px right of the diagram and ends PageMarginPx short of the
    // artwork's right edge.
    const qreal left = diagram.right() + 18;
    const qreal width = defs::ArtworkSizePx.width() - PageMarginPx - left;
    drawLettering(p, QRectF(left, PageContentTopPx, width, 14), Qt::AlignLeft | Qt::AlignVCenter,
                  pageLabel(page, topic.latin), letteringFont(Typeface::SansBold, style::CaptionPx),
                  colour(look.accent));
    drawLettering(p, QRectF(left, PageContentTopPx + 14, width, 38),
                  Qt::AlignLeft | Qt::AlignVCenter, topic.title,
                  letteringFont(Typeface::SerifBold, style::HeadlinePx), colour(style::Ink));
    p.fillRect(QRectF(left, PageContentTopPx + 56, width, 2), colour(look.accent));
    // The lead is given at most 60 px. Its return value is taken as the height actually used, so
    // the points start 8 px below the lead's real end.
    const qreal leadHeight = drawParagraph(p, QRectF(left, PageContentTopPx + 64, width, 60),
                                           topic.lead, style::BodyPx, style::InkSoft);

    qreal y = PageContentTopPx + 64 + leadHeight + 8;
    const QFont headFont = letteringFont(Typeface::SansBold, style::BodyPx + 1);
    for (size_t i = 0; i < topic.points.size(); ++i) {
        drawNumberBadge(p, QRectF(left, y, 20, 20), QString::number(static_cast<int>(i) + 1),
                        look.accent);
        drawLettering(p, QRectF(left + 28, y, width - 28, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      topic.points[i].heading, headFont, colour(style::Ink));
        const qreal used = drawParagraph(p, QRectF(left + 28, y + 22, width - 28, 60),
                                         topic.points[i].body, style::BodyPx - 1, style::Ink);
        // Each point advances the cursor by its 22 px heading row, the body's used height and an 8
        // px gap; e.g. a body using 30 px moves the next point 60 px down.
        y += 22 + used + 8;
    }
}

// Produces the same words in the drawn order: label, title, lead, then each point as a line like
// "1．パッチをめぐる" followed by its body line. Captions drawn inside the diagrams are not included,
// except the pattern-bonus table, which is added for the ClothFusion page as "pattern：bonus"
// lines. The lines are joined with '\n' and no trailing newline.
QString systemPageText(int page)
{
    const SystemTopic &topic = topics().at(static_cast<size_t>(page - 1));
    QStringList lines{pageLabel(page, topic.latin), topic.title, topic.lead};
    for (size_t i = 0; i < topic.points.size(); ++i)
        lines << QString::number(i + 1) + u'．' + topic.points[i].heading << topic.points[i].body;
    if (topic.diagram == Diagram::ClothFusion) {
        lines << patternBonuses().title;
        for (const auto &[pattern, bonus] : patternBonuses().rows)
            lines << pattern + u'：' + bonus;
    }
    return lines.join(u'\n');
}

} // namespace quilox::artwork
