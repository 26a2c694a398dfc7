#pragma once

#include <QImage>
#include <QString>

namespace quilox::artwork {

QImage splashArtwork();
QImage menuArtwork();
// page is 1..defs::PagesPerSection
QImage characterPage(int page);
QImage systemPage(int page);

// The words of each picture in reading order, one item a line, from the same
// source as its lettering.
QString splashText();
QString menuText();
QString characterPageText(int page);
QString systemPageText(int page);

} // namespace quilox::artwork
