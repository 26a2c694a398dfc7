/*
 * Resolves an embedded resource name to a finished drawing. The name, the scale and the fonts are
 * checked first. The name is then matched by its contents against the splash, the menu and each
 * section's pages in turn, while a button's name goes to its face data. A name that matches
 * nothing throws instead of giving an empty picture.
 */
#include "drawing.h"

#include "button_face.h"
#include "lettering.h"
#include "pages.h"

#include <screen_definitions.h>

#include <cmath>
#include <cstring>
#include <string>

namespace quilox::artwork {
namespace {

bool names(const char *resource, const char *picture)
{
    // Compares contents, not pointers, so a caller's own copy of a resource string still matches
    // the definition.
    return std::strcmp(resource, picture) == 0;
}

// What every drawing needs before it starts, so that none stops half-way for want of it.
void requireDrawable(const char *resource, qreal scale)
{
    if (resource == nullptr)
        throw ArtworkError("no picture named");
    // The isfinite test catches NaN, which `scale <= 0` alone would let through because every
    // comparison with NaN is false.
    if (!std::isfinite(scale) || scale <= 0)
        throw ArtworkError(std::string("no drawing of ") + resource + " at scale " +
                           std::to_string(scale));
    requireJapaneseFonts();
}

} // namespace

QImage drawPicture(const char *resource, qreal scale)
{
    requireDrawable(resource, scale);
    if (names(resource, defs::SplashArtwork))
        return splashArtwork(scale);
    if (names(resource, defs::MenuArtwork))
        return menuArtwork(scale);
    // Pages are numbered from 1 but the list of names from 0, so page 1 of a section is named by
    // section.pages[0].
    for (const defs::SectionDef &section : defs::Sections)
        for (int page = 1; page <= defs::PagesPerSection; ++page)
            if (names(resource, section.pages.at(static_cast<size_t>(page - 1))))
                return sectionPage(section.section, page, scale);
    throw ArtworkError(std::string("no full-window picture ") + resource);
}

QImage drawRaisedButton(const char *resource, const QRect &layoutRect, qreal scale)
{
    requireDrawable(resource, scale);
    if (layoutRect.isEmpty())
        throw ArtworkError(std::string("no place for the button ") + resource);
    return raisedButtonPicture(layoutRect, buttonArtFor(resource), scale);
}

QString buttonLatinName(const char *resource)
{
    return buttonArtFor(resource).latinName;
}

} // namespace quilox::artwork
