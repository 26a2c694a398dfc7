#include "formkit/decode_picture.h"

#include "screen_definitions.h"

#include "formkit/surface.h"

#include <QtMath>

namespace quilox {

namespace {

QImage decodeFile(const QString &name)
{
    QImage image(name);
    if (image.isNull())
        qFatal("embedded picture %s cannot be decoded", qPrintable(name));
    return image;
}

} // namespace

QImage decodePicture(const char *resource, qreal devicePixelRatio, QPoint place,
                     defs::PictureKind kind)
{
    if (devicePixelRatio == 1)
        return decodeFile(QString::fromLatin1(resource)).convertToFormat(QImage::Format_RGB32);
    const bool from2x = devicePixelRatio > 1;
    const qreal sourceRatio = from2x ? defs::ArtworkScale2x : 1;
    QImage image = decodeFile(from2x ? defs::resource2x(resource) : QString::fromLatin1(resource));
    image.setDevicePixelRatio(1);
    if (devicePixelRatio != sourceRatio) {
        const QSize logical(qRound(image.width() / sourceRatio),
                            qRound(image.height() / sourceRatio));
        // Scaled up smoothly in one step, a face's one-pixel frame spreads
        // into a soft dark band (at 3840 x 2160 full screen, five device
        // pixels wide). Its pixels repeated up to the next whole multiple
        // first, then scaled down smoothly, each edge blends over one device
        // pixel at most. Faces are small; a page's copy at that size would
        // cost tens of MiB for a picture shown until its drawing comes.
        const qreal up = devicePixelRatio / sourceRatio;
        if (kind == defs::PictureKind::ButtonFace && up > 1)
            image = image.scaled(image.size() * qCeil(up), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
        image = image.scaled(toDevicePixels(QRect(place, logical), devicePixelRatio).size(),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace quilox
