/*
 * Builds the form's hand cursor from XBM picture and mask pairs made for whole device pixel
 * ratios. Each pair is decoded into a black, white and transparent ARGB image, resized when the
 * window's ratio differs from the pair's, and given its hotspot in the units the platform plugin
 * expects. ScaledCursor sorts the pairs by scale and draws each ratio's cursor once.
 */
#include "formkit/hand_cursor.h"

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
// Compared with QGuiApplication::platformName() to tell Qt's X11 plugin from the others.
constexpr QStringView XcbPlatform = u"xcb";

// The hotspot is written into the XBM picture itself.
QPoint xbmHotspot(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("embedded picture %s cannot be read", qPrintable(resource));
    const QString text = QString::fromLatin1(file.readAll());
    // Matches an XBM define such as "_x_hot 5"; the digits after the name are the coordinate.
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
    return argbCursor(art, art.scale);
}

QCursor argbCursor(const CursorArt &art, qreal devicePixelRatio)
{
    const QImage picture(art.picture);
    const QImage mask(art.mask);
    // Each of these is fatal; a mask of another size than the picture would be read outside its
    // bounds below.
    if (picture.isNull() || mask.isNull() || picture.size() != mask.size() || art.scale < 1)
        qFatal("embedded cursor %s cannot be decoded", qPrintable(art.picture));
    QImage argb(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        // Outside the mask a pixel is transparent; inside it, a set picture bit is black and a
        // clear one white.
        for (int x = 0; x < argb.width(); ++x)
            line[x] = !isSet(mask, x, y)     ? qRgba(0, 0, 0, 0)
                      : isSet(picture, x, y) ? qRgb(0, 0, 0)
                                             : qRgb(255, 255, 255);
    }
    QPoint hot = xbmHotspot(art.picture);
    if (devicePixelRatio != art.scale) {
        // Example: a 1x hotspot at (5, 3) drawn for ratio 1.5 has factor 1.5 and goes to (int(5.5
        // × 1.5), int(3.5 × 1.5)) = (8, 5).
        const qreal factor = devicePixelRatio / art.scale;
        argb = argb.scaled(qRound(argb.width() * factor), qRound(argb.height() * factor),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The pixel that holds the middle of the hotspot's own pixel.
        hot = QPoint(int((hot.x() + 0.5) * factor), int((hot.y() + 0.5) * factor));
    }
    QPixmap pixmap = QPixmap::fromImage(argb);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Qt's xcb plugin hands the hotspot to the X server as it is, in the
    // picture's own pixels; the others take it in logical pixels and scale
    // it with the picture.
    if (QGuiApplication::platformName() != XcbPlatform)
        hot /= devicePixelRatio;
    return QCursor(pixmap, hot.x(), hot.y());
}

ScaledCursor::ScaledCursor(const std::vector<CursorArt> &arts)
{
    // The first art given is kept even if its resource is missing, so there is always one to fall
    // back on; later ones only if theirs exists.
    for (const CursorArt &art : arts)
        if (arts_.empty() || QFile::exists(art.picture))
            arts_.push_back(art);
    // Ascending order lets forRatio take the first art that covers a ratio as the smallest that
    // does.
    std::sort(arts_.begin(), arts_.end(),
              [](const CursorArt &a, const CursorArt &b) { return a.scale < b.scale; });
}

const QCursor &ScaledCursor::forRatio(qreal devicePixelRatio) const
{
    // With arts at 1 and 2: ratio 1.005 takes the 1x art at its own scale; 1.25 takes the 2x art
    // shrunk to 1.25; 3 finds none and takes the 2x art drawn at 2.
    const auto covers = std::find_if(arts_.begin(), arts_.end(), [&](const CursorArt &art) {
        return art.scale + RatioTolerance >= devicePixelRatio;
    });
    const CursorArt &art = covers != arts_.end() ? *covers : arts_.back();
    const qreal ratio = covers == arts_.end() || art.scale - RatioTolerance <= devicePixelRatio
                            ? qreal(art.scale)
                            : devicePixelRatio;
    // Each ratio is drawn once; later calls for it return the kept cursor.
    auto drawn = drawn_.find(ratio);
    if (drawn == drawn_.end())
        drawn = drawn_.emplace(ratio, argbCursor(art, ratio)).first;
    return drawn->second;
}

} // namespace quilox
