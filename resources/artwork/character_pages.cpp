/*
 * Draws and describes the character pages, where each page number picks one entry from a fixed
 * table of characters. drawCharacterPage puts a portrait panel on the left and, beside it, the
 * role tag, number, name, reading, profile, three facts and a quote bubble. drawPortrait builds
 * the figure entirely from painted shapes in back-to-front order: hair behind the head, body,
 * face, front hair, then headwear. The helpers share one painter, and each one that strokes a line
 * sets the pen back to NoPen so that the next fill has no outline. characterPageText returns the
 * same wording as plain lines.
 */
#include "lettering.h"
#include "page_common.h"
#include "pages.h"
#include "style.h"

#include <screen_definitions.h>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <QtMath>

#include <array>
#include <cmath>

namespace quilox::artwork {
namespace {

using style::colour;

// Picks both the hair drawn behind the head and the fringe drawn over it; Spiky also hides the
// right eye.
enum class HairStyle { Bob, Cropped, Long, Spiky };
enum class Headwear { NeedlePin, HornedHelm, StarHat, None };

// Colours and switches for one drawn figure; several fields colour more than their names say.
struct Portrait {
    QRgb backdrop;
    QRgb skin;
    QRgb hair;
    QRgb hairShade;
    QRgb eyes;
    // Also colours the scarf and its tail when scarfOverMouth is set.
    QRgb outfit;
    // Colours the collar, the shoulder plates, the needle's star, the helm and the hat band and
    // star.
    QRgb trim;
    HairStyle hairStyle;
    Headwear headwear;
    bool glasses;
    // Besides the beard, widens the shoulders from 88 to 104 px and adds shoulder plates; when
    // set, it also takes precedence over scarfOverMouth for the mouth area.
    bool beard;
    bool scarfOverMouth;
};

struct Character {
    QString name;
    QString reading;
    QString role;
    QString profile;
    // Label and value pairs, drawn as rows and written out as "label：value".
    std::array<std::pair<QString, QString>, 3> facts;
    QString quote;
    Portrait portrait;
};

// Built once on first call and indexed by page number minus one; the array's length comes from
// defs::PagesPerSection, and four characters are listed in it.
const std::array<Character, defs::PagesPerSection> &characters()
{
    static const std::array<Character, defs::PagesPerSection> list{{
        {QStringLiteral("ミオ・ハルカゼ"),
         QStringLiteral("MIO HARUKAZE"),
         QStringLiteral("見習い縫い師"),
         QStringLiteral("辺境の村で育った見習いの縫い師。ほつれた世界を縫い直す「星の針」に"
                        "選ばれ、仲間とともに旅に出る。明るく無鉄砲だが、一度決めたことは"
                        "最後までやり抜く頑張り屋。"),
         {{{QStringLiteral("年齢"), QStringLiteral("１６歳")},
           {QStringLiteral("得意"), QStringLiteral("どんな布でも縫い合わせる")},
           {QStringLiteral("好物"), QStringLiteral("焼きりんご")}}},
         QStringLiteral("「ほつれたなら、縫えばいいんだよ！」"),
         {0xffffe3b8, 0xfff7d7c0, 0xffd9782f, 0xffa5521c, 0xff2f7f7a, style::Teal, style::Sun,
          HairStyle::Bob, Headwear::NeedlePin, false, false, false}},
        {QStringLiteral("ガルド・オクスハイド"),
         QStringLiteral("GALD OXHIDE"),
         QStringLiteral("鉄角の守り手"),
         QStringLiteral("牛の角をかたどった兜をかぶる寡黙な大男。かつては王都の門番だったが、"
                        "今はミオの旅を見守る用心棒。大盾で仲間を守る力持ちで、"
                        "実は料理の腕も一流という意外な一面も。"),
         {{{QStringLiteral("年齢"), QStringLiteral("３４歳")},
           {QStringLiteral("得意"), QStringLiteral("大盾での防御と煮込み料理")},
           {QStringLiteral("好物"), QStringLiteral("根菜のシチュー")}}},
         QStringLiteral("「背中は任せろ。鍋もな。」"),
         {0xffd9e4ec, 0xffe0b48f, 0xff4a3426, 0xff2e2018, 0xff3a2a20, 0xff7a5a44, 0xffb9c0c9,
          HairStyle::Cropped, Headwear::HornedHelm, false, true, false}},
        {QStringLiteral("リーネ・アストラ"),
         QStringLiteral("RINE ASTRA"),
         QStringLiteral("星読みの学者"),
         QStringLiteral("星の並びから布地の裂け目を読み解く若き学者。古い文献にくわしい"
                        "物知りだが、大の方向音痴で地図を逆さに読むこともしばしば。"
                        "旅の記録係を買って出ている。"),
         {{{QStringLiteral("年齢"), QStringLiteral("１９歳")},
           {QStringLiteral("得意"), QStringLiteral("星図の読解と補助魔法")},
           {QStringLiteral("好物"), QStringLiteral("はちみつ入りの紅茶")}}},
         QStringLiteral("「星の縫い目は、うそをつきません。」"),
         {0xffe6def3, 0xfffbe2d2, 0xff3d3f7a, 0xff272957, 0xff6b4a9a, style::Plum, style::Sun,
          HairStyle::Long, Headwear::StarHat, true, false, false}},
        {QStringLiteral("クロウ"),
         QStringLiteral("CROW"),
         QStringLiteral("黒衣の旅人"),
         QStringLiteral("ミオたちの行く先々に現れる、黒いマントの青年。世界をほどこうとする"
                        "「ほどき手」の一人らしいが、ときに一行を助けることもあり、"
                        "その真意は謎に包まれている。"),
         {{{QStringLiteral("年齢"), QStringLiteral("不明")},
           {QStringLiteral("得意"), QStringLiteral("糸を断ち切る双剣")},
           {QStringLiteral("好物"), QStringLiteral("本人いわく「特にない」")}}},
         QStringLiteral("「縫い直した世界が、正しいとは限らない。」"),
         {0xffdad6df, 0xffefd2bf, 0xffd5d8e0, 0xff9a9fad, 0xffb3263a, 0xff2a2a36, 0xffb3263a,
          HairStyle::Spiky, Headwear::None, false, false, true}},
    }};
    return list;
}

// Zero-pads to at least two digits, so page 3 gives "No.03", while page 123 gives "No.123" because
// the field width never truncates.
QString numberLabel(int page)
{
    return QStringLiteral("No.%1").arg(page, 2, 10, QChar(u'0'));
}

// Head geometry relative to the portrait box.
struct HeadGeometry {
    // All head shapes are placed by offsets from this centre and from the half-width rx and
    // half-height ry.
    QPointF centre;
    qreal rx, ry;
};

// Drawn before the body and face so that they cover it; Cropped and Spiky have nothing behind the
// head.
void drawHairBack(QPainter &p, const Portrait &c, const HeadGeometry &h)
{
    p.setBrush(colour(c.hair));
    switch (c.hairStyle) {
    case HairStyle::Bob:
        // Reaches 12 px past each side of the head and 10 px above it; with ry 56 the bottom edge
        // lands at centre.y + 68, below the chin.
        p.drawRoundedRect(QRectF(h.centre.x() - h.rx - 12, h.centre.y() - h.ry - 10, 2 * h.rx + 24,
                                 2 * h.ry + 22),
                          h.rx, h.rx);
        break;
    // The long hair runs down both sides to 160 px below the centre, then closes over the crown.
    case HairStyle::Long: {
        QPainterPath hair;
        hair.moveTo(h.centre.x() - h.rx - 8, h.centre.y() - 10);
        hair.cubicTo(h.centre.x() - h.rx - 14, h.centre.y() + 90, h.centre.x() - h.rx - 26,
                     h.centre.y() + 140, h.centre.x() - h.rx - 6, h.centre.y() + 160);
        hair.lineTo(h.centre.x() + h.rx + 6, h.centre.y() + 160);
        hair.cubicTo(h.centre.x() + h.rx + 26, h.centre.y() + 140, h.centre.x() + h.rx + 14,
                     h.centre.y() + 90, h.centre.x() + h.rx + 8, h.centre.y() - 10);
        // QPainterPath::arcTo takes angles in whole degrees, unlike QPainter::drawArc and
        // drawChord, which take sixteenths of a degree.
        hair.arcTo(
            QRectF(h.centre.x() - h.rx - 8, h.centre.y() - h.ry - 12, 2 * h.rx + 16, 2 * h.ry + 10),
            0, 180);
        p.drawPath(hair);
        break;
    }
    case HairStyle::Cropped:
    case HairStyle::Spiky:
        break;
    }
}

// The scarf tail is drawn here, before the face, so that it sits behind the face while the scarf
// itself is drawn in drawFace.
void drawBody(QPainter &p, const Portrait &c, const HeadGeometry &h, const QRectF &box)
{
    // The neck starts 12 px above the chin so that the face, drawn later, hides its top.
    const qreal neckTop = h.centre.y() + h.ry - 12;
    p.setBrush(colour(c.skin).darker(108));
    p.drawRect(QRectF(h.centre.x() - 15, neckTop, 30, 40));

    const qreal shoulderY = h.centre.y() + h.ry + 26;
    const qreal span = c.beard ? 104 : 88;
    QPainterPath body;
    // Starts 2 px below the box so that no gap shows at the bottom; the clip path in drawPortrait
    // trims the overshoot.
    body.moveTo(h.centre.x() - span, box.bottom() + 2);
    body.cubicTo(h.centre.x() - span, shoulderY + 10, h.centre.x() - span + 20, shoulderY,
                 h.centre.x() - 26, shoulderY - 6);
    body.lineTo(h.centre.x() + 26, shoulderY - 6);
    body.cubicTo(h.centre.x() + span - 20, shoulderY, h.centre.x() + span, shoulderY + 10,
                 h.centre.x() + span, box.bottom() + 2);
    body.closeSubpath();
    p.setBrush(colour(c.outfit));
    p.drawPath(body);

    // Collar and trim.
    QPainterPath collar;
    collar.moveTo(h.centre.x() - 30, shoulderY - 6);
    collar.lineTo(h.centre.x(), shoulderY + 30);
    collar.lineTo(h.centre.x() + 30, shoulderY - 6);
    p.setPen(QPen(colour(c.trim), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(collar);
    p.drawLine(QPointF(h.centre.x(), shoulderY + 30), QPointF(h.centre.x(), box.bottom()));
    p.setPen(Qt::NoPen);

    if (c.beard) {
        // Shoulder plates of the guardian.
        p.setBrush(colour(c.trim));
        p.drawEllipse(QRectF(h.centre.x() - span - 6, shoulderY - 2, 56, 34));
        p.drawEllipse(QRectF(h.centre.x() + span - 50, shoulderY - 2, 56, 34));
    }
    if (c.scarfOverMouth) {
        p.setBrush(colour(c.eyes));
        QPainterPath tail;
        tail.moveTo(h.centre.x() + 20, shoulderY - 8);
        tail.cubicTo(h.centre.x() + 70, shoulderY + 10, h.centre.x() + 86, shoulderY + 60,
                     h.centre.x() + 70, shoulderY + 100);
        tail.lineTo(h.centre.x() + 52, shoulderY + 96);
        tail.cubicTo(h.centre.x() + 62, shoulderY + 56, h.centre.x() + 44, shoulderY + 24,
                     h.centre.x() + 6, shoulderY + 4);
        tail.closeSubpath();
        p.drawPath(tail);
    }
}

// Ears go first so that the face covers their inner halves; the mouth area is then one of beard,
// scarf or smile, in that order of precedence.
void drawFace(QPainter &p, const Portrait &c, const HeadGeometry &h)
{
    // Ears, then the face.
    p.setBrush(colour(c.skin));
    p.drawEllipse(QRectF(h.centre.x() - h.rx - 8, h.centre.y() - 6, 18, 24));
    p.drawEllipse(QRectF(h.centre.x() + h.rx - 10, h.centre.y() - 6, 18, 24));
    QPainterPath face;
    face.moveTo(h.centre.x() - h.rx, h.centre.y() - 10);
    face.cubicTo(h.centre.x() - h.rx, h.centre.y() + h.ry * 0.7, h.centre.x() - 20,
                 h.centre.y() + h.ry, h.centre.x(), h.centre.y() + h.ry);
    face.cubicTo(h.centre.x() + 20, h.centre.y() + h.ry, h.centre.x() + h.rx,
                 h.centre.y() + h.ry * 0.7, h.centre.x() + h.rx, h.centre.y() - 10);
    // Closes the face with the upper half of the head ellipse, from 0 to 180 degrees.
    face.arcTo(QRectF(h.centre.x() - h.rx, h.centre.y() - h.ry, 2 * h.rx, 2 * h.ry), 0, 180);
    p.drawPath(face);

    const qreal eyeY = h.centre.y() + 6;
    // With rx 50, each eye sits 21 px from the centre line.
    const qreal eyeDx = h.rx * 0.42;
    for (const qreal side : {-1.0, 1.0}) {
        const QPointF e(h.centre.x() + side * eyeDx, eyeY);
        // The Spiky fringe drawn later in drawHairFront covers this eye, so it is skipped
        // altogether.
        if (c.hairStyle == HairStyle::Spiky && side > 0) {
            // Hidden behind the fringe.
            continue;
        }
        // Each eye is layered white, iris, pupil and highlight, then a brow in hairShade, a lid
        // arc and a blush.
        p.setBrush(colour(style::White));
        p.drawEllipse(e, 8.5, 10);
        p.setBrush(colour(c.eyes));
        p.drawEllipse(e + QPointF(0, 1), 6.5, 8.5);
        p.setBrush(colour(style::Ink));
        p.drawEllipse(e + QPointF(0, 2), 3.2, 4.2);
        p.setBrush(colour(style::White));
        p.drawEllipse(e + QPointF(-2.5, -3), 2.2, 2.2);
        p.setPen(QPen(colour(c.hairShade), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(e + QPointF(-9, -16 + side * 0), e + QPointF(9, -17));
        p.setPen(QPen(colour(style::Ink), 2.2, Qt::SolidLine, Qt::RoundCap));
        // Sweeps from 30 to 150 degrees, the top of the eye, drawn as an upper lid.
        p.drawArc(QRectF(e.x() - 9, e.y() - 10.5, 18, 16), 30 * 16, 120 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 120, 120, 70));
        // Each blush is moved outward by 4 px on its own side and 16 px down, under the eye.
        p.drawEllipse(e + QPointF(side * 4, 16), 8, 4);
    }
    // Lenses are centred on the eye positions even for a Spiky figure whose right eye was skipped.
    if (c.glasses) {
        p.setPen(QPen(colour(style::Ink), 2));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(h.centre.x() - eyeDx, eyeY + 1), 13, 13);
        p.drawEllipse(QPointF(h.centre.x() + eyeDx, eyeY + 1), 13, 13);
        // Joins the inner edges of the two lenses; with eyeDx 21 and a lens radius of 13 it runs
        // from 8 px left of the centre to 8 px right of it.
        p.drawLine(QPointF(h.centre.x() - eyeDx + 13, eyeY),
                   QPointF(h.centre.x() + eyeDx - 13, eyeY));
        p.setPen(Qt::NoPen);
    }
    if (c.beard) {
        QPainterPath beard;
        beard.moveTo(h.centre.x() - h.rx + 2, h.centre.y() + 8);
        beard.cubicTo(h.centre.x() - h.rx + 4, h.centre.y() + h.ry + 24, h.centre.x() + h.rx - 4,
                      h.centre.y() + h.ry + 24, h.centre.x() + h.rx - 2, h.centre.y() + 8);
        beard.cubicTo(h.centre.x() + 20, h.centre.y() + 34, h.centre.x() - 20, h.centre.y() + 34,
                      h.centre.x() - h.rx + 2, h.centre.y() + 8);
        p.setBrush(colour(c.hair));
        p.drawPath(beard);
        p.setPen(QPen(colour(style::Ink), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(h.centre.x() - 8, h.centre.y() + 36),
                   QPointF(h.centre.x() + 8, h.centre.y() + 36));
        p.setPen(Qt::NoPen);
    } else if (c.scarfOverMouth) {
        QPainterPath scarf;
        scarf.moveTo(h.centre.x() - h.rx - 2, h.centre.y() + 26);
        scarf.quadTo(h.centre.x(), h.centre.y() + 18, h.centre.x() + h.rx + 2, h.centre.y() + 26);
        scarf.lineTo(h.centre.x() + h.rx + 8, h.centre.y() + h.ry + 14);
        scarf.quadTo(h.centre.x(), h.centre.y() + h.ry + 24, h.centre.x() - h.rx - 8,
                     h.centre.y() + h.ry + 14);
        scarf.closeSubpath();
        p.setBrush(colour(c.eyes));
        p.drawPath(scarf);
        p.setPen(QPen(colour(c.eyes).darker(140), 1.5));
        p.drawLine(QPointF(h.centre.x() - h.rx + 4, h.centre.y() + 44),
                   QPointF(h.centre.x() + h.rx - 4, h.centre.y() + 44));
        p.setPen(Qt::NoPen);
    } else {
        p.setPen(QPen(colour(style::Ink), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc from 200 to 340 degrees is the lower part of the ellipse, drawn as a smile.
        p.drawArc(QRectF(h.centre.x() - 9, h.centre.y() + 24, 18, 12), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
    }
}

// Drawn after the face so that the fringe overlaps the forehead and, for Spiky, the right eye.
void drawHairFront(QPainter &p, const Portrait &c, const HeadGeometry &h)
{
    const qreal top = h.centre.y() - h.ry;
    p.setBrush(colour(c.hair));
    switch (c.hairStyle) {
    case HairStyle::Bob:
    case HairStyle::Long: {
        QPainterPath fringe;
        // A Bob reaches down to 30 px below the centre at the sides, and Long only to 10 px, since
        // Long hair already hangs behind the head.
        fringe.moveTo(h.centre.x() - h.rx - 4,
                      h.centre.y() + (c.hairStyle == HairStyle::Bob ? 30 : 10));
        fringe.cubicTo(h.centre.x() - h.rx - 6, top - 10, h.centre.x() + h.rx + 6, top - 10,
                       h.centre.x() + h.rx + 4,
                       h.centre.y() + (c.hairStyle == HairStyle::Bob ? 30 : 10));
        // The zigzag from here back to the left side cuts the fringe's lower edge into points over
        // the forehead.
        fringe.lineTo(h.centre.x() + h.rx - 6, h.centre.y() - 14);
        fringe.lineTo(h.centre.x() + 26, h.centre.y() - 20);
        fringe.lineTo(h.centre.x() + 12, h.centre.y() - 8);
        fringe.lineTo(h.centre.x() + 2, h.centre.y() - 22);
        fringe.lineTo(h.centre.x() - 14, h.centre.y() - 10);
        fringe.lineTo(h.centre.x() - 24, h.centre.y() - 22);
        fringe.lineTo(h.centre.x() - h.rx + 4, h.centre.y() - 8);
        fringe.closeSubpath();
        p.drawPath(fringe);
        p.setPen(QPen(colour(c.hairShade), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(h.centre.x() - 30, top + 4, 40, 40), 100 * 16, 60 * 16);
        p.setPen(Qt::NoPen);
        break;
    }
    case HairStyle::Cropped:
        // Fills the upper half of an ellipse that is 0.8 of the head's height; with ry 56 its flat
        // edge lies about 15 px above the centre.
        p.drawChord(QRectF(h.centre.x() - h.rx - 2, top - 4, 2 * h.rx + 4, 2 * h.ry * 0.8), 0,
                    180 * 16);
        break;
    case HairStyle::Spiky: {
        QPainterPath spikes;
        spikes.moveTo(h.centre.x() - h.rx - 6, h.centre.y() + 16);
        // Tip offsets from the head centre, taken in order from the left side over the crown to
        // the right.
        const std::array<QPointF, 9> tips{{{-h.rx - 24, -10},
                                           {-h.rx + 2, -h.ry + 4},
                                           {-h.rx + 6, -h.ry - 22},
                                           {-8, -h.ry - 6},
                                           {10, -h.ry - 28},
                                           {22, -h.ry - 2},
                                           {h.rx + 16, -h.ry - 14},
                                           {h.rx + 4, -18},
                                           {h.rx + 22, 8}}};
        // Between each pair of neighbouring tips the path dips to their midpoint moved 14 px down,
        // so nine tips give eight valleys.
        for (size_t i = 0; i < tips.size(); ++i) {
            spikes.lineTo(h.centre + tips[i]);
            if (i + 1 < tips.size())
                spikes.lineTo(h.centre + (tips[i] + tips[i + 1]) * 0.5 + QPointF(0, 14));
        }
        // After the right side, the path comes back across the face as a long lock that covers the
        // right eye, then returns to the left.
        spikes.lineTo(h.centre.x() + h.rx + 4, h.centre.y() + 30);
        // The long fringe covering one eye.
        spikes.lineTo(h.centre.x() + 10, h.centre.y() + 18);
        spikes.lineTo(h.centre.x() + 4, h.centre.y() - 16);
        spikes.lineTo(h.centre.x() - 16, h.centre.y() - 12);
        spikes.lineTo(h.centre.x() - h.rx + 2, h.centre.y() - 4);
        spikes.closeSubpath();
        p.drawPath(spikes);
        p.setPen(QPen(colour(c.hairShade), 2));
        p.drawLine(h.centre + QPointF(8, -20), h.centre + QPointF(18, 12));
        p.setPen(Qt::NoPen);
        break;
    }
    }
}

// Drawn last, over the hair; Headwear::None draws nothing.
void drawHeadwear(QPainter &p, const Portrait &c, const HeadGeometry &h)
{
    const qreal top = h.centre.y() - h.ry;
    switch (c.headwear) {
    case Headwear::NeedlePin: {
        p.setPen(QPen(colour(style::InkFaint), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(h.centre + QPointF(h.rx - 30, -h.ry + 10),
                   h.centre + QPointF(h.rx + 14, -h.ry + 40));
        p.setPen(Qt::NoPen);
        p.setBrush(colour(c.trim));
        QPainterPath star;
        // The star sits at the upper end of the needle line, so the line seems to pass through it.
        const QPointF sc = h.centre + QPointF(h.rx - 30, -h.ry + 10);
        // Ten points alternating between the outer and inner radius, 36 degrees apart, starting
        // straight up at -90 degrees (y grows downward), give a five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? 10 : 4.5;
            const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
            const QPointF pt = sc + QPointF(r * std::cos(a), r * std::sin(a));
            i == 0 ? star.moveTo(pt) : star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    // The horns are drawn first so that the helm's dome hides their roots.
    case Headwear::HornedHelm: {
        p.setBrush(colour(0xfff3ead8));
        for (const qreal side : {-1.0, 1.0}) {
            QPainterPath horn;
            horn.moveTo(h.centre.x() + side * (h.rx - 6), top + 28);
            horn.cubicTo(h.centre.x() + side * (h.rx + 30), top + 20,
                         h.centre.x() + side * (h.rx + 34), top - 6,
                         h.centre.x() + side * (h.rx + 22), top - 30);
            horn.cubicTo(h.centre.x() + side * (h.rx + 18), top - 4,
                         h.centre.x() + side * (h.rx + 8), top + 8,
                         h.centre.x() + side * (h.rx - 14), top + 12);
            horn.closeSubpath();
            p.drawPath(horn);
        }
        p.setBrush(colour(c.trim));
        p.drawChord(QRectF(h.centre.x() - h.rx - 6, top - 10, 2 * h.rx + 12, 2 * h.ry * 0.95), 0,
                    180 * 16);
        p.setBrush(colour(c.trim).darker(130));
        // The band straddles the dome's flat lower edge, which lies at top - 10 + 0.95 ry; the gem
        // below is centred on the band's middle.
        p.drawRect(QRectF(h.centre.x() - h.rx - 6, top + h.ry * 0.95 - 14, 2 * h.rx + 12, 10));
        p.setBrush(colour(style::Sun));
        p.drawEllipse(QPointF(h.centre.x(), top + h.ry * 0.95 - 9), 6, 6);
        break;
    }
    // The brim curves across the head, and the crown bends to a tip 74 px right of the centre and
    // 62 px above the head, where the star is placed.
    case Headwear::StarHat: {
        QPainterPath hat;
        hat.moveTo(h.centre.x() - h.rx - 30, top + 20);
        hat.quadTo(h.centre.x(), top + 2, h.centre.x() + h.rx + 30, top + 20);
        hat.quadTo(h.centre.x() + h.rx, top - 6, h.centre.x() + 30, top - 8);
        hat.cubicTo(h.centre.x() + 24, top - 50, h.centre.x() + 50, top - 70, h.centre.x() + 74,
                    top - 62);
        hat.cubicTo(h.centre.x() + 30, top - 60, h.centre.x() - 20, top - 40, h.centre.x() - 34,
                    top - 8);
        hat.quadTo(h.centre.x() - h.rx, top - 6, h.centre.x() - h.rx - 30, top + 20);
        p.setBrush(colour(c.outfit).darker(120));
        p.drawPath(hat);
        p.setBrush(colour(c.trim));
        p.drawRect(QRectF(h.centre.x() - 34, top - 12, 66, 7));
        QPainterPath star;
        const QPointF sc(h.centre.x() + 74, top - 62);
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? 9 : 4;
            const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
            const QPointF pt = sc + QPointF(r * std::cos(a), r * std::sin(a));
            i == 0 ? star.moveTo(pt) : star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    case Headwear::None:
        break;
    }
}

// save and restore scope the antialiasing and the rounded clip to the portrait, so the outline
// drawn after restore is not clipped.
void drawPortrait(QPainter &p, const QRectF &box, const Portrait &c, const SectionLook &look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(box, 10, 10);
    p.setClipPath(frame);
    p.fillRect(box, colour(c.backdrop));
    // Patchwork backdrop squares with stitches.
    constexpr qreal SquarePx = 38;
    QPen stitch(QColor(255, 255, 255, 170), 1.2, Qt::CustomDashLine);
    // Dash lengths are in units of the pen width, so 2.5 at a width of 1.2 gives dashes and gaps
    // of 3 px.
    stitch.setDashPattern({2.5, 2.5});
    for (int row = 0; row * SquarePx < box.height(); ++row) {
        for (int col = 0; col * SquarePx < box.width(); ++col) {
            const QRectF sq(box.left() + col * SquarePx, box.top() + row * SquarePx, SquarePx,
                            SquarePx);
            // Lightens every other square in a checkerboard; each square also gets a dashed stitch
            // outline set 3 px inside it.
            if ((row + col) % 2 == 0)
                p.fillRect(sq, QColor(255, 255, 255, 70));
            p.setPen(stitch);
            p.setBrush(Qt::NoBrush);
            p.drawRect(sq.adjusted(3, 3, -3, -3));
        }
    }
    // Centred 120 px below the top, close to the head centre at 138 px, so the glow falls behind
    // the head.
    QRadialGradient halo(QPointF(box.center().x(), box.top() + 120), 130);
    halo.setColorAt(0, QColor(255, 255, 255, 200));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawRect(box);

    // Each part below paints over the ones before it, so this call order is the figure's depth
    // order.
    const HeadGeometry head{QPointF(box.center().x(), box.top() + 138), 50, 56};
    drawHairBack(p, c, head);
    drawBody(p, c, head, box);
    drawFace(p, c, head);
    drawHairFront(p, c, head);
    drawHeadwear(p, c, head);
    p.restore();
    outlinePanel(p, box, look.accent, 3);
}

} // namespace

// page counts from 1: page 1 shows the first character in the table.
void drawCharacterPage(QPainter &p, const SectionLook &look, int page)
{
    // std::array::at throws std::out_of_range for any page outside 1 to the table's length; page 0
    // wraps to a huge index and throws as well.
    const Character &c = characters().at(static_cast<size_t>(page - 1));

    const QRectF portrait = leftPanel(232);
    drawPortrait(p, portrait, c.portrait, look);

    // The text column starts 20 px right of the portrait and runs to the right page margin.
    const qreal left = portrait.right() + 20;
    const qreal width = defs::ArtworkSizePx.width() - PageMarginPx - left;
    const QFont roleFont = letteringFont(Typeface::SansBold, style::CaptionPx + 1);
    // Adds 10 px on each side of the role text; with height 18, the corner radius of 9 makes the
    // tag's ends fully round.
    const qreal roleWidth = letteringWidth(c.role, roleFont) + 20;
    const QRectF roleTag(left, PageContentTopPx + 2, roleWidth, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(look.accent));
    p.drawRoundedRect(roleTag, 9, 9);
    drawLettering(p, roleTag, Qt::AlignCenter, c.role, roleFont, colour(style::White));
    drawLettering(p, QRectF(roleTag.right() + 10, roleTag.top(), 120, roleTag.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, numberLabel(page),
                  letteringFont(Typeface::SansBold, style::CaptionPx + 1), colour(look.accent));

    drawLettering(p, QRectF(left, PageContentTopPx + 24, width, 40),
                  Qt::AlignLeft | Qt::AlignVCenter, c.name,
                  letteringFont(Typeface::SerifBold, style::HeadlinePx), colour(style::Ink));
    drawLettering(p, QRectF(left, PageContentTopPx + 64, width, 14),
                  Qt::AlignLeft | Qt::AlignVCenter, c.reading,
                  letteringFont(Typeface::SansBold, style::CaptionPx), colour(style::InkSoft));
    p.fillRect(QRectF(left, PageContentTopPx + 84, width, 2), colour(look.accent));

    const qreal profileTop = PageContentTopPx + 94;
    drawParagraph(p, QRectF(left, profileTop, width, 100), c.profile, style::BodyPx, style::Ink);

    // Facts start 84 px below the top of the profile.
    const qreal factsTop = profileTop + 84;
    const QFont labelFont = letteringFont(Typeface::SansBold, style::CaptionPx + 1);
    const QFont valueFont = letteringFont(Typeface::Sans, style::BodyPx);
    // Rows are 24 px apart and 20 px tall; a 46 px label chip is followed by the value, which
    // starts 56 px in, and a 1 px rule sits just under each row.
    for (size_t i = 0; i < c.facts.size(); ++i) {
        const QRectF row(left, factsTop + static_cast<qreal>(i) * 24, width, 20);
        const QRectF label(row.left(), row.top(), 46, row.height());
        p.setPen(Qt::NoPen);
        p.setBrush(colour(look.pale));
        p.drawRect(label);
        drawLettering(p, label, Qt::AlignCenter, c.facts[i].first, labelFont, colour(look.accent));
        drawLettering(p, row.adjusted(56, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      c.facts[i].second, valueFont, colour(style::Ink));
        p.fillRect(QRectF(row.left(), row.bottom() + 1, row.width(), 1), colour(style::PaperShade));
    }

    // The bubble's bottom lines up with the portrait's bottom edge.
    const QRectF bubble(left, portrait.bottom() - 48, width, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(look.pale));
    p.drawRoundedRect(bubble, 10, 10);
    QPainterPath tail;
    // The triangle sticks 12 px out of the bubble's left edge, pointing toward the portrait.
    tail.moveTo(bubble.left() + 2, bubble.top() + 14);
    tail.lineTo(bubble.left() - 12, bubble.top() + 22);
    tail.lineTo(bubble.left() + 2, bubble.top() + 28);
    tail.closeSubpath();
    p.drawPath(tail);
    // The longest quote steps down in size rather than wrapping.
    int quotePx = style::SubheadPx - 1;
    while (letteringWidth(c.quote, letteringFont(Typeface::SerifBold, quotePx)) >
           bubble.width() - 20)
        --quotePx;
    drawLettering(p, bubble, Qt::AlignCenter, c.quote, letteringFont(Typeface::SerifBold, quotePx),
                  colour(style::Ink));
}

// Gives the page's words in drawing order: role, number, name, reading, profile, each fact, then
// the quote.
QString characterPageText(int page)
{
    const Character &c = characters().at(static_cast<size_t>(page - 1));
    QStringList lines{c.role, numberLabel(page), c.name, c.reading, c.profile};
    // Each fact becomes one line joined by a full-width colon, such as "年齢：１６歳".
    for (const auto &[label, value] : c.facts)
        lines << label + u'：' + value;
    lines << c.quote;
    return lines.join(u'\n');
}

} // namespace quilox::artwork
