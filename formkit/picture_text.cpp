/*
 * Reads an embedded picture's words from the .txt file beside it, as UTF-8.
 */
#include "formkit/picture_text.h"

#include <QFile>

namespace quilox {

QString pictureText(const char *pictureResource)
{
    QString path = QString::fromLatin1(pictureResource);
    // Cuts at the last dot, so ":/artwork/menu.jpg" becomes ":/artwork/menu".
    path.truncate(path.lastIndexOf(u'.'));
    path += QStringLiteral(".txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the words of embedded picture %s are missing", pictureResource);
    return QString::fromUtf8(file.readAll());
}

} // namespace quilox
