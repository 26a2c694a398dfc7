#pragma once

#include "page_common.h"

#include <screen_definitions.h>

#include <QImage>
#include <QString>

namespace quilox::artwork {

// Each picture is drawn in logical pixels onto an image of `scale` device pixels per
// logical pixel (see newArtwork), any real number: the 2x set is a second render, not an
// upscale, and so is a picture at a screen's own scale.
QImage splashArtwork(qreal scale);
QImage menuArtwork(qreal scale);
// Each section's own drawing of page 1..defs::PagesPerSection, over the page's
// frame (header, paper, button bar) in its look.
void drawCharacterPage(QPainter &painter, const SectionLook &look, int page);
void drawSystemPage(QPainter &painter, const SectionLook &look, int page);

// The words of each picture in reading order, one item a line, from the same
// source as its lettering.
QString splashText();
QString menuText();
QString characterPageText(int page);
QString systemPageText(int page);

// A section's page and its words, by the section's own drawing and words above.
QImage sectionPage(defs::Section section, int page, qreal scale);
QString sectionPageText(defs::Section section, int page);

} // namespace quilox::artwork
