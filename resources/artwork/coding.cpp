/*
 * Encodes finished pictures into the bytes that get embedded. A private helper sends an image
 * through QImageWriter into an in-memory QBuffer and throws ArtworkError with the writer's message
 * if the write fails. baselineJpeg checks the pixel size before coding, and trueColourBmp reads
 * the written header afterwards.
 */
#include "coding.h"

#include "artwork_error.h"

#include <screen_definitions.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace quilox::artwork {
namespace {

constexpr int JpegQuality = 95;
// The BMP bit-count field sits after the 14-byte file header plus 14 bytes of the info header
// (size, width, height, planes).
constexpr qsizetype BmpBitCountOffset = 28;
constexpr quint16 BmpTrueColourBits = 24;

// configure may be null. When set, it adjusts the writer before the single write call.
QByteArray code(const QImage &image, const char *format, void (*configure)(QImageWriter &))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (configure)
        configure(writer);
    if (!writer.write(image))
        throw ArtworkError(writer.errorString().toStdString());
    return bytes;
}

} // namespace

QByteArray baselineJpeg(const QImage &image)
{
    // QSize times a ratio rounds each side. At ratio 2 the picture must be exactly twice the
    // logical size in both dimensions.
    const QSize expected = defs::ArtworkSizePx * image.devicePixelRatio();
    if (image.size() != expected)
        throw ArtworkError(QStringLiteral("picture is %1 x %2, not %3 x %4")
                               .arg(image.width())
                               .arg(image.height())
                               .arg(expected.width())
                               .arg(expected.height())
                               .toStdString());
    // RGB888 drops any alpha before coding. The writer is held to non-progressive, non-optimised
    // output at quality 95.
    return code(image.convertToFormat(QImage::Format_RGB888), "jpeg", [](QImageWriter &w) {
        w.setQuality(JpegQuality);
        w.setProgressiveScanWrite(false);
        w.setOptimizedWrite(false);
    });
}

QByteArray trueColourBmp(const QImage &image)
{
    const QByteArray bytes = code(image.convertToFormat(QImage::Format_RGB32), "bmp", nullptr);
    // The size test comes first, so the two-byte read never runs past a short result.
    if (bytes.size() < BmpBitCountOffset + 2 ||
        qFromLittleEndian<quint16>(bytes.constData() + BmpBitCountOffset) != BmpTrueColourBits)
        throw ArtworkError("the image writer did not produce a 24-bit bitmap");
    return bytes;
}

} // namespace quilox::artwork
