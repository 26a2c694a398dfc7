/*
 * Builds the hand cursor as XBM source text and the window icon as images. The cursor comes from
 * 32 rows of character art, used as is for 1x and enlarged by Scale2x for 2x. handCursorFiles
 * checks that the hotspot is an outline pixel, then writes an image file from the outline and a
 * mask file from outline plus fill; xbm checks rows and widths against the stated size. The icon
 * is one vector drawing, either painted at any size through a painter scale, or painted at the
 * base size and snapped to a small palette whose colour count is checked against
 * defs::IconColours.
 */
#include "cursor_icon.h"

#include "artwork_error.h"
#include "lettering.h"
#include "style.h"

#include <screen_definitions.h>

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quilox::artwork {
namespace {

using style::colour;

// 'X' black outline, '.' white fill, ' ' transparent.
constexpr std::array<std::string_view, 32> HandArt{
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "            XXX                 ", "           X...X                ",
    "           X...X                ", "           X...X                ",
    "           X...X                ", "           X...XXXX             ",
    "           X...X...XXXX         ", "           X...X...X...XXX      ",
    "           X...X...X...X..X     ", "       XXX X...X...X...X...X    ",
    "      X...XX...............X    ", "      X....X...............X    ",
    "       X...X...............X    ", "       X...................X    ",
    "        X..................X    ", "        X.................X     ",
    "         X................X     ", "         X...............X      ",
    "          X..............X      ", "          X..............X      ",
    "          XXXXXXXXXXXXXXXX      ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
};

// Outline pixels set bits in the cursor image, and outline or fill pixels set bits in the mask.
constexpr char Outline = 'X';
constexpr char Fill = '.';
constexpr int BitsPerByte = 8;
// Only affects the layout of the output: a line break precedes every twelfth byte.
constexpr int BytesPerXbmLine = 12;

using ArtRows = std::vector<std::string>;

// Copies the views into mutable strings so scale2x and xbm can take the same type.
ArtRows handArt()
{
    return {HandArt.begin(), HandArt.end()};
}

// Scale2x (EPX): each art pixel becomes four; a corner copies the neighbour on its
// two sides when they agree and differ from the other two neighbours.
ArtRows scale2x(const ArtRows &art)
{
    // The art must be non-empty, and every row is treated as the width of the first.
    const int h = static_cast<int>(art.size());
    const int w = static_cast<int>(art.front().size());
    // Clamping makes a pixel on the border its own neighbour outside the art, so edges need no
    // special case.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return art[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    // The output is 2h × 2w, and every cell is written by the loops below.
    ArtRows out(static_cast<size_t>(2 * h), std::string(static_cast<size_t>(2 * w), ' '));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char p = at(x, y), up = at(x, y - 1), right = at(x + 1, y), left = at(x - 1, y),
                       down = at(x, y + 1);
            const auto put = [&](int dx, int dy, char c) {
                out[static_cast<size_t>(2 * y + dy)][static_cast<size_t>(2 * x + dx)] = c;
            };
            // Example: a '.' pixel with 'X' to its left and above, and '.' below and to its right,
            // gets an 'X' top-left corner. That rounds off the staircase.
            put(0, 0, left == up && left != down && up != right ? up : p);
            put(1, 0, up == right && up != left && right != down ? right : p);
            put(0, 1, down == left && down != right && left != up ? left : p);
            put(1, 1, right == down && right != up && down != left ? down : p);
        }
    }
    return out;
}

QByteArray xbm(const QByteArray &name, const ArtRows &art, QSize size, bool (*isSet)(char),
               const QPoint *hotspot)
{
    // The row count is checked here and each row's width inside the loop, before any of its bytes
    // are written.
    if (static_cast<int>(art.size()) != size.height())
        throw ArtworkError("hand cursor art has the wrong number of rows");
    QByteArray out;
    out += "#define " + name + "_width " + QByteArray::number(size.width()) + "\n";
    out += "#define " + name + "_height " + QByteArray::number(size.height()) + "\n";
    if (hotspot) {
        out += "#define " + name + "_x_hot " + QByteArray::number(hotspot->x()) + "\n";
        out += "#define " + name + "_y_hot " + QByteArray::number(hotspot->y()) + "\n";
    }
    out += "static unsigned char " + name + "_bits[] = {";
    // Rounds up to whole bytes: 32 px gives 4 bytes, 64 px gives 8. Bits past the width stay zero.
    const int bytesPerRow = (size.width() + BitsPerByte - 1) / BitsPerByte;
    int written = 0;
    for (const std::string &row : art) {
        if (static_cast<int>(row.size()) != size.width())
            throw ArtworkError("hand cursor art has a row of the wrong width");
        for (int byte = 0; byte < bytesPerRow; ++byte) {
            unsigned value = 0;
            for (int bit = 0; bit < BitsPerByte; ++bit) {
                const int x = byte * BitsPerByte + bit;
                if (x < size.width() && isSet(row[static_cast<size_t>(x)]))
                    value |= 1u << bit; // XBM stores the leftmost pixel in the lowest bit
            }
            out += written % BytesPerXbmLine == 0 ? "\n   " : " ";
            out += "0x" + QByteArray::number(value, 16).rightJustified(2, '0');
            ++written;
            // Every byte but the last is followed by a comma. For 32 × 32 art that is 128 bytes in
            // all.
            if (written < bytesPerRow * size.height())
                out += ",";
        }
    }
    out += " };\n";
    return out;
}

HandCursorFiles handCursorFiles(const QByteArray &name, const ArtRows &art, QSize size, QPoint hot)
{
    // The row index is checked against the art's height. A column beyond the row makes
    // std::string::at throw std::out_of_range instead of ArtworkError.
    if (hot.y() >= static_cast<int>(art.size()) ||
        art.at(static_cast<size_t>(hot.y())).at(static_cast<size_t>(hot.x())) != Outline)
        throw ArtworkError("the hand cursor's hotspot is not on the finger tip outline");
    // The two files share the art and size. Only the image carries the hotspot defines, and the
    // mask's names gain a _mask suffix.
    return {
        xbm(
            name, art, size, [](char c) { return c == Outline; }, &hot),
        xbm(
            name + "_mask", art, size, [](char c) { return c == Outline || c == Fill; }, nullptr)};
}

// The badge in logical pixels of the 32 × 32 icon; the painter's scale sets the size.
void drawIconArt(QPainter &p)
{
    // Every size here is in logical pixels of the base icon. windowIconAt scales the painter, and
    // windowIcon paints at 1:1.
    constexpr int BadgeRadiusPx = 7;
    constexpr int LetterPx = 25;
    constexpr int DigitPx = 11;
    const QSize size = defs::IconSizePx;

    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1 px border on pixel centres at scale 1, so it lands on
    // whole pixels.
    const QRectF badge = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colour(style::Ink), 1));
    p.setBrush(colour(style::OrangeDark));
    p.drawRoundedRect(badge, BadgeRadiusPx, BadgeRadiusPx);
    // The letter's box is shifted up 2 px and trimmed on the right and bottom, keeping the letter
    // clear of the dot in the corner.
    drawLettering(p, QRectF(0, -2, size.width() - 5, size.height() - 3), Qt::AlignCenter,
                  QStringLiteral("Ｑ"), letteringFont(Typeface::SerifBold, LetterPx),
                  colour(style::White));
    // A 12 px dot inset 2 px from the bottom-right corner.
    const QRectF dot(size.width() - 14, size.height() - 14, 12, 12);
    p.setPen(QPen(colour(style::Ink), 1));
    p.setBrush(colour(style::Sun));
    p.drawEllipse(dot);
    drawLettering(p, dot.adjusted(0, -1, 0, 0), Qt::AlignCenter, QStringLiteral("1"),
                  letteringFont(Typeface::SansBold, DigitPx), colour(style::Ink));
}

// Nearest palette colour; the palette holds the badge colours and their blends.
std::vector<QRgb> iconPalette()
{
    const std::array<QRgb, 4> base{style::Ink, style::OrangeDark, style::White, style::Sun};
    // 4 base colours plus two blends for each of the 5 pairs gives 14 entries.
    std::vector<QRgb> palette(base.begin(), base.end());
    // Per-channel linear mix, rounded. At t = 1/3 the result lies closer to a.
    const auto blend = [](QRgb a, QRgb b, double t) {
        return qRgb(qRound(qRed(a) * (1 - t) + qRed(b) * t),
                    qRound(qGreen(a) * (1 - t) + qGreen(b) * t),
                    qRound(qBlue(a) * (1 - t) + qBlue(b) * t));
    };
    const std::array<std::pair<QRgb, QRgb>, 5> pairs{{{style::Ink, style::OrangeDark},
                                                      {style::OrangeDark, style::White},
                                                      {style::OrangeDark, style::Sun},
                                                      {style::Ink, style::Sun},
                                                      {style::Ink, style::White}}};
    for (const auto &[a, b] : pairs) {
        palette.push_back(blend(a, b, 1.0 / 3));
        palette.push_back(blend(a, b, 2.0 / 3));
    }
    return palette;
}

QRgb nearest(QRgb c, const std::vector<QRgb> &palette)
{
    // The palette must be non-empty. The strict comparison keeps the earlier entry on a tie.
    QRgb best = palette.front();
    int bestDistance = std::numeric_limits<int>::max();
    for (const QRgb p : palette) {
        const int dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

} // namespace

HandCursorFiles handCursor()
{
    // Both sizes use the same "hand" name, so their defines and arrays carry identical
    // identifiers.
    return handCursorFiles("hand", handArt(), defs::HandCursorSizePx, defs::HandCursorHotspotPx);
}

HandCursorFiles handCursor2x()
{
    return handCursorFiles("hand", scale2x(handArt()), defs::HandCursor2xSizePx,
                           defs::HandCursor2xHotspotPx);
}

QImage windowIconAt(int sizePx)
{
    // A painter scale, not a device pixel ratio: QPainter ignores ratios below 1.
    const qreal scale = qreal(sizePx) / defs::IconSizePx.width();
    QImage icon(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is not initialised, so it is cleared first to keep the corners outside the
    // rounded badge transparent.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.scale(scale, scale);
    drawIconArt(p);
    p.end();
    // Converted back to straight (non-premultiplied) alpha before being returned.
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage windowIcon()
{
    // Pixels under half alpha become fully transparent, and the rest are snapped opaque to a
    // palette colour. At most 15 values can appear: 14 colours plus transparent.
    constexpr int OpaqueAlpha = 128;
    const QSize size = defs::IconSizePx;

    // Painted antialiased at 1:1 first; the palette snapping below removes the blended edge
    // colours.
    QImage art(size, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    drawIconArt(p);
    p.end();

    const std::vector<QRgb> palette = iconPalette();
    // Every pixel is set in the loop, so this image needs no fill.
    QImage icon(size, QImage::Format_ARGB32);
    QSet<QRgb> used;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor c = art.pixelColor(x, y);
            const QRgb out =
                c.alpha() < OpaqueAlpha ? qRgba(0, 0, 0, 0) : nearest(c.rgb(), palette);
            icon.setPixel(x, y, out);
            used.insert(out);
        }
    }
    // The count includes transparent whenever any pixel went transparent.
    if (used.size() > defs::IconColours)
        throw ArtworkError("the window icon has more colours than allowed");
    return icon;
}

} // namespace quilox::artwork
