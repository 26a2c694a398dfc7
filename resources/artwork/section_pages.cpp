/*
 * Builds a section's page in two passes on one image. newViewerPage draws the shared frame, and a
 * painter on that image then hands the section to its own drawing. sectionPageText picks the
 * page's words by the same switch.
 */
#include "pages.h"

#include "artwork_error.h"

#include <QPainter>

namespace quilox::artwork {

namespace {

void drawSectionPage(QPainter &painter, const SectionLook &look, int page)
{
    switch (look.section) {
    case defs::Section::Character:
        drawCharacterPage(painter, look, page);
        return;
    case defs::Section::System:
        drawSystemPage(painter, look, page);
        return;
    }
    // Reached only for a value outside the two named sections, so no page leaves here with a bare
    // frame.
    throw ArtworkError("no drawing for a section");
}

} // namespace

QImage sectionPage(defs::Section section, int page, qreal scale)
{
    const SectionLook look = sectionLook(section);
    QImage image = newViewerPage(look, page, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSectionPage(painter, look, page);
    // Ending the painter before returning finishes all painting into the image that is handed
    // back.
    painter.end();
    return image;
}

QString sectionPageText(defs::Section section, int page)
{
    switch (section) {
    case defs::Section::Character:
        return characterPageText(page);
    case defs::Section::System:
        return systemPageText(page);
    }
    throw ArtworkError("no words for a section");
}

} // namespace quilox::artwork
