#include "formkit/surface.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace quilox {

namespace {

int toDevice(int logical, qreal devicePixelRatio)
{
    return qRound(logical * devicePixelRatio);
}

void releaseViewed(void *viewed)
{
    delete static_cast<QImage *>(viewed);
}

} // namespace

QRect toDevicePixels(const QRect &logical, qreal devicePixelRatio)
{
    const QPoint topLeft = toDevicePixels(logical.topLeft(), devicePixelRatio);
    const QPoint end = toDevicePixels(logical.topLeft() + QPoint(logical.width(), logical.height()),
                                      devicePixelRatio);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QPoint toDevicePixels(QPoint logical, qreal devicePixelRatio)
{
    return {toDevice(logical.x(), devicePixelRatio), toDevice(logical.y(), devicePixelRatio)};
}

QSize toDevicePixels(QSize logical, qreal devicePixelRatio)
{
    return {toDevice(logical.width(), devicePixelRatio),
            toDevice(logical.height(), devicePixelRatio)};
}

void Surface::reset(QImage image)
{
    image_ = std::move(image);
    viewed_ = nullptr;
    blankSize_ = QSize();
    dirty_ = QRectF(QPointF(0, 0), image_.deviceIndependentSize()).toAlignedRect();
}

void Surface::resetBlank(QSize devicePixels, qreal devicePixelRatio, QColor colour)
{
    image_ = QImage();
    viewed_ = nullptr;
    blankSize_ = devicePixels;
    blankRatio_ = devicePixelRatio;
    blankColour_ = colour;
    dirty_ = QRectF(QPointF(0, 0), QSizeF(devicePixels) / devicePixelRatio).toAlignedRect();
}

void Surface::clear()
{
    image_ = QImage();
    viewed_ = nullptr;
    blankSize_ = QSize();
}

const QImage &Surface::image() const
{
    makeBlank();
    return image_;
}

qreal Surface::devicePixelRatio() const
{
    return blankSize_.isEmpty() ? image_.devicePixelRatio() : blankRatio_;
}

QSize Surface::deviceSize() const
{
    return blankSize_.isEmpty() ? image_.size() : blankSize_;
}

void Surface::makeBlank() const
{
    if (blankSize_.isEmpty())
        return;
    image_ = QImage(std::exchange(blankSize_, QSize()), QImage::Format_RGB32);
    image_.setDevicePixelRatio(blankRatio_);
    image_.fill(blankColour_);
}

// A read-only view, which Qt copies at the first write, unless makeWritable
// finds that nothing else holds the image any more.
void Surface::shareTop(const QImage &image, int height)
{
    if (height == image.height()) {
        reset(image);
        return;
    }
    auto *viewed = new QImage(image);
    reset(QImage(viewed->constBits(), image.width(), height, image.bytesPerLine(), image.format(),
                 releaseViewed, viewed));
    image_.setDevicePixelRatio(image.devicePixelRatio());
    viewed_ = viewed;
}

void Surface::makeWritable()
{
    makeBlank();
    QImage *viewed = std::exchange(viewed_, nullptr);
    // Checked in this order: while image_ alone holds its pixels, they hold
    // the viewed image.
    if (!viewed || !image_.isDetached() || !viewed->isDetached())
        return;
    auto *writable = new QImage(std::move(*viewed));
    QImage view(writable->bits(), image_.width(), image_.height(), writable->bytesPerLine(),
                writable->format(), releaseViewed, writable);
    view.setDevicePixelRatio(image_.devicePixelRatio());
    image_ = std::move(view);
}

QRect Surface::takeDirty()
{
    const QRect dirty = dirty_;
    dirty_ = QRect();
    return dirty;
}

bool BitBlt(Surface &dest, int x, int y, int w, int h, const Surface &src, int xSrc, int ySrc,
            std::uint32_t rop)
{
    if (rop != SRCCOPY || dest.isNull() || src.isNull() ||
        (!dest.image_.isNull() && dest.image_.format() != QImage::Format_RGB32) ||
        src.image().format() != QImage::Format_RGB32 ||
        dest.devicePixelRatio() != src.devicePixelRatio())
        return false;
    // Clip against both images, moving both rectangles together.
    const qreal ratio = dest.devicePixelRatio();
    const QRect whole(QPoint(0, 0), dest.deviceSize());
    QRect target = toDevicePixels(QRect(x, y, w, h), ratio);
    const QPoint offset = toDevicePixels(QPoint(xSrc, ySrc), ratio) - target.topLeft();
    target &= whole;
    target &= src.image().rect().translated(-offset);
    if (target.isEmpty())
        return true;
    // A copy of a whole image onto another of its size, or onto the top of a
    // taller one as wide (a page is a row taller than the window), shares its
    // pixels until either is written: at a screen's size a page is tens of MiB.
    if (offset.isNull() && target == whole && target.width() == src.image().width()) {
        const QImage &from = src.image();
        dest.shareTop(from, target.height());
        return true;
    }
    dest.makeWritable();
    const std::size_t rowBytes = std::size_t(target.width()) * sizeof(QRgb);
    const QImage &from = src.image();
    for (int row = target.top(); row <= target.bottom(); ++row) {
        const auto *in = reinterpret_cast<const QRgb *>(from.constScanLine(row + offset.y())) +
                         target.left() + offset.x();
        auto *out = reinterpret_cast<QRgb *>(dest.image_.scanLine(row)) + target.left();
        std::memcpy(out, in, rowBytes);
    }
    if (ratio == 1) {
        dest.dirty_ |= target;
    } else {
        // The logical pixels that the copied device pixels touch.
        const int left = int(std::floor(target.left() / ratio));
        const int top = int(std::floor(target.top() / ratio));
        dest.dirty_ |= QRect(left, top, int(std::ceil((target.right() + 1) / ratio)) - left,
                             int(std::ceil((target.bottom() + 1) / ratio)) - top);
    }
    return true;
}

} // namespace quilox
