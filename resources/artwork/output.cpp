/*
 * Writes the artwork tool's files through QSaveFile, so a file appears at its path only once it is
 * fully written and committed. JPEG and BMP bytes come from the coding functions and are written
 * as raw bytes. XPM and PNG go through QImageWriter. Every failure becomes an ArtworkError naming
 * the path.
 */
#include "output.h"

#include "artwork_error.h"
#include "coding.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace quilox::artwork {
namespace {

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw ArtworkError(QStringLiteral("cannot write %1: %2").arg(path, why).toStdString());
}

void writeImage(const QImage &image, const QString &path, const char *format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    QImageWriter writer(&file, format);
    if (!writer.write(image))
        fail(path, writer.errorString());
    if (!file.commit())
        fail(path, file.errorString());
}

// The coding is the drawing library's, so that the tests code a drawing exactly as the
// build embeds it.
void writeCoded(const QImage &image, const QString &path, QByteArray (*code)(const QImage &))
{
    QByteArray bytes;
    try {
        // A coding failure is thrown again with the file's path added, so every error from these
        // writers names its file.
        bytes = code(image);
    } catch (const ArtworkError &e) {
        fail(path, QString::fromStdString(e.what()));
    }
    writeBytes(bytes, path);
}

} // namespace

void writeBaselineJpeg(const QImage &image, const QString &path)
{
    writeCoded(image, path, baselineJpeg);
}

void write24BitBmp(const QImage &image, const QString &path)
{
    writeCoded(image, path, trueColourBmp);
}

void writeXpm(const QImage &image, const QString &path)
{
    writeImage(image, path, "xpm");
}

void writePng(const QImage &image, const QString &path)
{
    writeImage(image, path, "png");
}

void writeBytes(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    // A short write counts as a failure. Throwing before commit lets QSaveFile discard its
    // temporary file, so an earlier file at the path stays as it was.
    if (file.write(bytes) != bytes.size())
        fail(path, file.errorString());
    if (!file.commit())
        fail(path, file.errorString());
}

QString fileNameOf(const char *resource)
{
    return fileNameOf(QString::fromLatin1(resource));
}

QString fileNameOf(const QString &resource)
{
    // Keeps only what follows the last slash, so ":/artwork/menu.jpg" gives "menu.jpg".
    return QFileInfo(resource).fileName();
}

} // namespace quilox::artwork
