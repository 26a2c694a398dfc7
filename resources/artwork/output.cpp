#include "output.h"

#include "artwork_error.h"

#include <screen_definitions.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

namespace quilox::artwork {
namespace {

constexpr int JpegQuality = 95;
constexpr qsizetype BmpBitCountOffset = 28;
constexpr quint16 BmpTrueColourBits = 24;

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw ArtworkError(QStringLiteral("cannot write %1: %2").arg(path, why).toStdString());
}

void writeImage(const QImage &image, const QString &path, const char *format,
                void (*configure)(QImageWriter &))
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    QImageWriter writer(&file, format);
    if (configure)
        configure(writer);
    if (!writer.write(image))
        fail(path, writer.errorString());
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace

void writeBaselineJpeg(const QImage &image, const QString &path)
{
    const QSize expected = defs::ArtworkSizePx * image.devicePixelRatio();
    if (image.size() != expected)
        fail(path, QStringLiteral("picture is %1 x %2, not %3 x %4")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(expected.width())
                       .arg(expected.height()));
    writeImage(image.convertToFormat(QImage::Format_RGB888), path, "jpeg", [](QImageWriter &w) {
        w.setQuality(JpegQuality);
        w.setProgressiveScanWrite(false);
        w.setOptimizedWrite(false);
    });
}

void write24BitBmp(const QImage &image, const QString &path)
{
    writeImage(image.convertToFormat(QImage::Format_RGB32), path, "bmp", nullptr);
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly))
        fail(path, check.errorString());
    const QByteArray header = check.read(BmpBitCountOffset + 2);
    if (header.size() < BmpBitCountOffset + 2 ||
        qFromLittleEndian<quint16>(header.constData() + BmpBitCountOffset) != BmpTrueColourBits)
        fail(path, QStringLiteral("the image writer did not produce a 24-bit bitmap"));
}

void writeXpm(const QImage &image, const QString &path)
{
    writeImage(image, path, "xpm", nullptr);
}

void writePng(const QImage &image, const QString &path)
{
    writeImage(image, path, "png", nullptr);
}

void writeBytes(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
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
    return QFileInfo(resource).fileName();
}

} // namespace quilox::artwork
