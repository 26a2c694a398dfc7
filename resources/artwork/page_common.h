#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <screen_definitions.h>

class QPainter;

namespace quilox::artwork {

struct SectionLook {
    defs::Section section;
    QString kicker; // Latin section name in capitals
    QString title;  // Japanese section name
    QRgb accent;
    QRgb pale;
};

SectionLook sectionLook(defs::Section section);

// A full-window picture, painted on paper: defs::ArtworkSizePx logical pixels, `scale`
// device pixels each. Painters on it draw in logical pixels.
QImage newArtwork(qreal scale);

// An image of `size` logical pixels at `scale` device pixels per logical pixel, its size
// in device pixels rounded.
QImage scaledImage(QSize size, qreal scale, QImage::Format format);
// An image of `devicePixels` at the device pixel ratio `scale`; fails when it cannot be
// allocated.
QImage deviceImage(QSize devicePixels, qreal scale, QImage::Format format);

// Top of the button bar on the viewer pages; page content stays above it.
int viewerBarTop();
// Top of the page content, below the section header.
inline constexpr int PageContentTopPx = 56;
inline constexpr int PageMarginPx = 18;

// Header band, paper and the button bar with the pressed faces; page is 1..PagesPerSection.
void drawViewerPageFrame(QPainter &painter, const SectionLook &look, int page);

// A new section page at the given scale with its frame drawn.
QImage newViewerPage(const SectionLook &look, int page, qreal scale);

// The panel at the left of a section page (a portrait or a diagram), widthPx wide,
// from the top of the content to a little above the button bar.
QRectF leftPanel(qreal widthPx);

// The rounded outline around a page's portrait or diagram panel, its pen wholly
// inside the panel.
void outlinePanel(QPainter &painter, const QRectF &panel, QRgb ink, qreal penWidthPx);

// A numbered badge: white digit in a filled circle.
void drawNumberBadge(QPainter &painter, const QRectF &box, const QString &digit, QRgb fill);

// Paragraph text; returns the height used.
qreal drawParagraph(QPainter &painter, const QRectF &box, const QString &text, int pixelSize,
                    QRgb colour);

} // namespace quilox::artwork
