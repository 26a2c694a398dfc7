/*
 * Draws the frame shared by the section pages and the pieces each page draws inside it.
 * newViewerPage makes a paper-filled RGB32 image. drawViewerPageFrame then adds a dotted texture
 * between header and bar, the accent header, and the dark button bar with title, page dots, folio
 * and each viewer button's pressed or greyed face. Geometry is in logical pixels, and the image's
 * device pixel ratio maps it to the scale. viewerBarTop derives the bar from the viewer buttons'
 * rectangles, so the texture, the bar and leftPanel all follow the button layout.
 */
#include "page_common.h"

#include "artwork_error.h"
#include "button_face.h"
#include "lettering.h"
#include "style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace quilox::artwork {
namespace {

using style::colour;

constexpr int HeaderHeightPx = 42;
constexpr int HeaderAccentRulePx = 3;
constexpr int BarGapAboveButtonsPx = 8;
// The bar starts this far above the buttons so that the JPEG colour bleed of its accent
// rule ends before the rows next to the faces.
constexpr int BarHeadroomPx = 11;
constexpr int BarRulePx = 2;
constexpr int PageDotDiameterPx = 7;
constexpr int PageDotSpacingPx = 13;
constexpr int DotGridStepPx = 12;
constexpr qreal LineSpacingFactor = 1.55;

void drawPaperTexture(QPainter &p, const QRect &area)
{
    QColor dot = colour(style::PaperShade);
    // Dots sit on a 12 px grid starting half a step in, so x runs 6, 18, 30 and on. Because
    // bottom() and right() are inclusive, no dot lands on the area's last row or column.
    for (int y = area.top() + DotGridStepPx / 2; y < area.bottom(); y += DotGridStepPx) {
        for (int x = area.left() + DotGridStepPx / 2; x < area.right(); x += DotGridStepPx)
            p.fillRect(QRect(x, y, 1, 1), dot);
    }
}

void drawHeader(QPainter &p, const SectionLook &look, int page)
{
    const QRect band(0, 0, defs::ArtworkSizePx.width(), HeaderHeightPx);
    p.fillRect(band, colour(look.accent));
    p.fillRect(QRect(0, HeaderHeightPx, band.width(), HeaderAccentRulePx), colour(style::Ink));

    const QFont kickerFont = letteringFont(Typeface::SansBold, style::CaptionPx);
    // The page number is padded to two digits, so page 3 reads as the capitalised Latin name
    // followed by "03".
    const QString kicker = QStringLiteral("%1  %2").arg(look.kicker).arg(page, 2, 10, QChar(u'0'));
    drawLettering(p, QRectF(PageMarginPx, 6, 200, 12), Qt::AlignLeft | Qt::AlignVCenter, kicker,
                  kickerFont, colour(style::White).darker(110));
    drawLettering(p, QRectF(PageMarginPx, 17, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
                  look.title, letteringFont(Typeface::SansBold, style::SubheadPx + 2),
                  colour(style::White));
    drawLettering(p, QRectF(band.width() - 260 - PageMarginPx, 0, 260, HeaderHeightPx),
                  Qt::AlignRight | Qt::AlignVCenter, defs::Caption.toString(),
                  letteringFont(Typeface::SerifBold, style::SubheadPx), colour(style::White));
}

void drawBar(QPainter &p, const SectionLook &look, int page)
{
    const int top = viewerBarTop();
    const QRect bar(0, top, defs::ArtworkSizePx.width(), defs::ArtworkSizePx.height() - top);
    p.fillRect(bar, colour(style::Ink));
    p.fillRect(QRect(0, top, bar.width(), BarRulePx), colour(look.accent));

    using defs::ViewerButton;
    const QRect menu = defs::viewerButton(ViewerButton::Menu).rect();
    const QRect back = defs::viewerButton(ViewerButton::Back).rect();
    const QRect next = defs::viewerButton(ViewerButton::Next).rect();
    const QRect quit = defs::viewerButton(ViewerButton::Quit).rect();

    // The space between the Menu and Back faces, kept BarGapAboveButtonsPx clear of each, holds
    // the section title centred.
    const QRectF leftGap(menu.right() + BarGapAboveButtonsPx, menu.top(),
                         back.left() - menu.right() - 2 * BarGapAboveButtonsPx, menu.height());
    drawLettering(p, leftGap, Qt::AlignCenter, look.title,
                  letteringFont(Typeface::SansBold, style::CaptionPx), colour(style::InkFaint));

    const QRectF rightGap(next.right() + BarGapAboveButtonsPx, next.top(),
                          quit.left() - next.right() - 2 * BarGapAboveButtonsPx, next.height());
    const QFont folioFont = letteringFont(Typeface::SansBold, style::CaptionPx);
    const QString folio = QStringLiteral("%1 / %2").arg(page).arg(defs::PagesPerSection);
    const qreal folioWidth = letteringWidth(folio, folioFont);
    // Dots and folio form one group centred between Next and Quit. With N pages the dots span
    // (N-1)*13+7 px, so 4 pages give 46 px, and 10 px separate them from the folio.
    const qreal dotsWidth = (defs::PagesPerSection - 1) * PageDotSpacingPx + PageDotDiameterPx;
    const qreal groupLeft = rightGap.center().x() - (dotsWidth + 10 + folioWidth) / 2.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 1; i <= defs::PagesPerSection; ++i) {
        const QRectF dot(groupLeft + (i - 1) * PageDotSpacingPx,
                         rightGap.center().y() - PageDotDiameterPx / 2.0, PageDotDiameterPx,
                         PageDotDiameterPx);
        if (i == page) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour(look.accent).lighter(130));
        } else {
            p.setPen(QPen(colour(style::InkFaint), 1));
            p.setBrush(Qt::NoBrush);
        }
        // Shrinking by half a pixel on each side keeps an empty dot's 1 px pen inside its 7 px
        // cell. The filled dot is shrunk the same way so both dots are the same size.
        p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
    drawLettering(
        p, QRectF(groupLeft + dotsWidth + 10, rightGap.top(), folioWidth + 2, rightGap.height()),
        Qt::AlignLeft | Qt::AlignVCenter, folio, folioFont, colour(style::InkFaint));

    // Back is greyed on page 1 and Next on the last page. Every other button gets its pressed
    // face, which the program covers with the raised face.
    for (const defs::ControlDef &button : defs::ViewerButtons) {
        const bool greyed =
            (button.index == static_cast<int>(ViewerButton::Back) && page == 1) ||
            (button.index == static_cast<int>(ViewerButton::Next) && page == defs::PagesPerSection);
        drawButtonFace(p, button.rect(), buttonArtFor(button.picture),
                       greyed ? ButtonLook::Greyed : ButtonLook::Pressed);
    }
}

} // namespace

SectionLook sectionLook(defs::Section section)
{
    const defs::SectionDef &def = defs::sectionDef(section);
    return {section, def.latinName.toString().toUpper(), def.title.toString(), def.accent,
            def.pale};
}

QImage scaledImage(QSize size, qreal scale, QImage::Format format)
{
    // The device size is the logical size times scale, rounded by toSize: 100 × 50 at 1.5 gives
    // 150 × 75, and a product of 100.5 becomes 101.
    return deviceImage(QSizeF(size * scale).toSize(), scale, format);
}

QImage deviceImage(QSize devicePixels, qreal scale, QImage::Format format)
{
    QImage image(devicePixels, format);
    // A null image means the allocation failed, as with a zero or overflowing size, and painting
    // on it would leave nothing.
    if (image.isNull())
        throw ArtworkError(QStringLiteral("cannot make a picture of %1 x %2 pixels")
                               .arg(devicePixels.width())
                               .arg(devicePixels.height())
                               .toStdString());
    // With the ratio set, a painter on the image works in logical pixels, so every page is drawn
    // with the same coordinates at any scale.
    image.setDevicePixelRatio(scale);
    return image;
}

QImage newArtwork(qreal scale)
{
    QImage image = scaledImage(defs::ArtworkSizePx, scale, QImage::Format_RGB32);
    image.fill(style::Paper);
    return image;
}

int viewerBarTop()
{
    int top = defs::ArtworkSizePx.height();
    for (const defs::ControlDef &button : defs::ViewerButtons)
        top = std::min(top, button.rect().top());
    // Takes the highest viewer button's top minus the headroom, so buttons whose highest top is
    // 440 put the bar at 429.
    return top - BarHeadroomPx;
}

void drawViewerPageFrame(QPainter &painter, const SectionLook &look, int page)
{
    drawPaperTexture(painter, QRect(0, HeaderHeightPx, defs::ArtworkSizePx.width(),
                                    viewerBarTop() - HeaderHeightPx));
    drawHeader(painter, look, page);
    drawBar(painter, look, page);
}

QImage newViewerPage(const SectionLook &look, int page, qreal scale)
{
    QImage image = newArtwork(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawViewerPageFrame(painter, look, page);
    return image;
}

QRectF leftPanel(qreal widthPx)
{
    constexpr int GapAboveBarPx = 12;
    // The panel ends 12 px above the bar, so its outline never reaches the bar's accent rule.
    const int bottom = viewerBarTop() - GapAboveBarPx;
    return QRectF(PageMarginPx, PageContentTopPx, widthPx, bottom - PageContentTopPx);
}

void outlinePanel(QPainter &painter, const QRectF &panel, QRgb ink, qreal penWidthPx)
{
    constexpr qreal OutlineRadiusPx = 9;
    // A pen straddles its path; half its width in keeps all of it on the panel.
    const qreal inset = penWidthPx / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour(ink), penWidthPx));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), OutlineRadiusPx,
                            OutlineRadiusPx);
    painter.restore();
}

void drawNumberBadge(QPainter &painter, const QRectF &box, const QString &digit, QRgb fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(fill));
    painter.drawEllipse(box);
    painter.restore();
    // The digit is sized at 62 % of the box height, truncated, so a 20 px box gets 12 px
    // lettering.
    drawLettering(painter, box, Qt::AlignCenter, digit,
                  letteringFont(Typeface::SansBold, static_cast<int>(box.height() * 0.62)),
                  colour(style::White));
}

qreal drawParagraph(QPainter &painter, const QRectF &box, const QString &text, int pixelSize,
                    QRgb textColour)
{
    const QFont font = letteringFont(Typeface::Sans, pixelSize);
    // Checked here because QTextLayout draws the text itself rather than through drawLettering.
    requireGlyphs(font, text);
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at spaces where it can and anywhere otherwise, which Japanese text without spaces
    // needs.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Lines are set a fixed 1.55 × pixelSize apart rather than by font metrics, so at 14 px each
    // line advances 21.7 px.
    const qreal lineHeight = pixelSize * LineSpacingFactor;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();
    painter.save();
    painter.setPen(colour(textColour));
    layout.draw(&painter, box.topLeft());
    painter.restore();
    // Each line counts its full spacing, the last one included, so three lines at 14 px return
    // 65.1.
    return y;
}

} // namespace quilox::artwork
