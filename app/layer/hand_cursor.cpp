/*
 * Builds the hand mouse cursor from embedded XBM picture and mask pairs at several scales.
 * argbCursor turns one pair into a colour cursor, taking transparency from the mask and the
 * hotspot from the XBM text. ScaledCursor keeps the pairs sorted by scale and builds each cursor
 * lazily the first time a window ratio asks for it. It then caches the cursor, so the returned
 * reference stays valid for the ScaledCursor's life. An embedded picture that cannot be read or
 * decoded stops the program through qFatal.
 */
#include "app/layer/hand_cursor.h"

#include "screen_definitions.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

namespace quilox {

namespace {

// A window's ratio may come out a hair above a whole number.
constexpr qreal RatioTolerance = 0.01;
constexpr QStringView XcbPlatform = u"xcb";

// The hotspot is written into the XBM picture itself.
QPoint xbmHotspot(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("embedded picture %s cannot be read", qPrintable(resource));
    const QString text = QString::fromLatin1(file.readAll());
    // Matches the XBM header's x and y hotspot definitions and takes their decimal values.
    const QRegularExpression x(QStringLiteral("_x_hot\\s+(\\d+)"));
    const QRegularExpression y(QStringLiteral("_y_hot\\s+(\\d+)"));
    const auto mx = x.match(text);
    const auto my = y.match(text);
    if (!mx.hasMatch() || !my.hasMatch())
        qFatal("embedded cursor %s has no hotspot", qPrintable(resource));
    return {mx.captured(1).toInt(), my.captured(1).toInt()};
}

// XBM set bits decode as black.
bool isSet(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

std::vector<CursorArt> defaultHandCursorArt()
{
    return {{QString::fromLatin1(defs::HandCursorResource),
             QString::fromLatin1(defs::HandCursorMaskResource), 1},
            {QString::fromLatin1(defs::HandCursor2xResource),
             QString::fromLatin1(defs::HandCursorMask2xResource), 2}};
}

QCursor argbCursor(const CursorArt &art)
{
    const QImage picture(art.picture);
    const QImage mask(art.mask);
    // The mask is read at the picture's coordinates, so pictures of different sizes cannot be
    // combined.
    if (picture.isNull() || mask.isNull() || picture.size() != mask.size() || art.scale < 1)
        qFatal("embedded cursor %s cannot be decoded", qPrintable(art.picture));
    QImage argb(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        // A clear mask bit gives a transparent pixel; a set mask bit gives opaque black where the
        // picture bit is set and white elsewhere.
        for (int x = 0; x < argb.width(); ++x)
            line[x] = !isSet(mask, x, y)     ? qRgba(0, 0, 0, 0)
                      : isSet(picture, x, y) ? qRgb(0, 0, 0)
                                             : qRgb(255, 255, 255);
    }
    QPixmap pixmap = QPixmap::fromImage(argb);
    pixmap.setDevicePixelRatio(art.scale);
    // Qt's xcb plugin hands the hotspot to the X server as it is, in the
    // picture's own pixels; the others take it in logical pixels and scale
    // it with the picture.
    const QPoint hot = QGuiApplication::platformName() == XcbPlatform
                           ? xbmHotspot(art.picture)
                           : xbmHotspot(art.picture) / art.scale;
    return QCursor(pixmap, hot.x(), hot.y());
}

ScaledCursor::ScaledCursor(const std::vector<CursorArt> &arts)
{
    for (const CursorArt &art : arts)
        if (entries_.empty() || QFile::exists(art.picture))
            entries_.push_back({art, std::nullopt});
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry &a, const Entry &b) { return a.art.scale < b.art.scale; });
}

const QCursor &ScaledCursor::forRatio(qreal devicePixelRatio) const
{
    // Takes the smallest scale that reaches the ratio within the tolerance. For example, 1.5 picks
    // 2 and 2.005 still picks 2, while 3, beyond every scale, falls to the largest.
    const auto covers = std::find_if(entries_.begin(), entries_.end(), [&](const Entry &e) {
        return e.art.scale + RatioTolerance >= devicePixelRatio;
    });
    const Entry &entry = covers != entries_.end() ? *covers : entries_.back();
    if (!entry.cursor)
        entry.cursor = argbCursor(entry.art);
    return *entry.cursor;
}

} // namespace quilox
