#include "screens/drawn_names.h"

#include "formkit/picture_text.h"

#include "artwork/drawing.h"

#include <QLocale>

namespace quilox {

QString drawnButtonName(const char *picture)
{
    // Without a language chosen (the C locale) our words are their Japanese
    // source texts, and so are these.
    const QLocale::Language language = QLocale().language();
    if (language != QLocale::Japanese && language != QLocale::C)
        return artwork::buttonLatinName(picture);
    return pictureText(picture).trimmed();
}

} // namespace quilox
