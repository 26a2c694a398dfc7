#pragma once

#include <QImage>

namespace quilox::artwork {

QImage splashArtwork();
QImage menuArtwork();
// page is 1..defs::PagesPerSection
QImage characterPage(int page);
QImage systemPage(int page);

} // namespace quilox::artwork
