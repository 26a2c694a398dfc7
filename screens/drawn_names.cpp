#include "screens/drawn_names.h"

#include "formkit/picture_text.h"

#include "artwork/drawing.h"

#include <QLocale>

namespace quilox {

QString drawnButtonName(const char *picture)
{
    if (QLocale().language() == QLocale::English)
        return artwork::buttonLatinName(picture);
    return pictureText(picture).trimmed();
}

} // namespace quilox
