#pragma once

#include <screen_definitions.h>

#include <QImage>
#include <QString>

namespace quilox::artwork {

// Each picture is drawn in logical pixels onto an image of `scale` device pixels per
// logical pixel (see newArtwork), so the 2x set is a second render, not an upscale.
QImage splashArtwork(int scale);
QImage menuArtwork(int scale);
// page is 1..defs::PagesPerSection
QImage characterPage(int page, int scale);
QImage systemPage(int page, int scale);

// The words of each picture in reading order, one item a line, from the same
// source as its lettering.
QString splashText();
QString menuText();
QString characterPageText(int page);
QString systemPageText(int page);

// A section's page and its words, by the section's own drawing above.
QImage sectionPage(defs::Section section, int page, int scale);
QString sectionPageText(defs::Section section, int page);

} // namespace quilox::artwork
