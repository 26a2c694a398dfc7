#include "pages.h"

#include "artwork_error.h"

namespace quilox::artwork {

QImage sectionPage(defs::Section section, int page, int scale)
{
    switch (section) {
    case defs::Section::Character:
        return characterPage(page, scale);
    case defs::Section::System:
        return systemPage(page, scale);
    }
    throw ArtworkError("no drawing for a section");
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
