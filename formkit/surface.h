#pragma once

// The persistent images (device contexts) that BitBlt copies between.

#include <QImage>
#include <QRect>

#include <cstdint>

namespace quilox {

// A persistent image: what the window or control shows, kept off screen in
// device pixels (its image carries the device pixel ratio). Writes record the
// area they touched, in logical pixels, so that Refresh repaints only that.
class Surface {
public:
    const QImage &image() const;
    void reset(QImage image);
    // A blank image of that many device pixels, filled with the colour when it
    // is first read or written: one that a whole picture is copied onto first
    // is never made (at a screen's size it is tens of MiB).
    void resetBlank(QSize devicePixels, qreal devicePixelRatio, QColor colour);
    void clear();
    bool isNull() const { return image_.isNull() && blankSize_.isEmpty(); }
    qreal devicePixelRatio() const;

    QRect takeDirty();

private:
    friend bool BitBlt(Surface &, int, int, int, int, const Surface &, int, int, std::uint32_t);
    // Makes the blank image, if one waits.
    void makeBlank() const;
    QSize deviceSize() const;
    // The image becomes a view of the top rows of a taller one, as wide.
    void shareTop(const QImage &image, int height);
    // Before a write: makes the blank, or a view that alone holds its image
    // writable where it is.
    void makeWritable();

    mutable QImage image_;
    // The taller image that image_ views, held by image_'s own pixels; read
    // only while image_ alone holds them.
    QImage *viewed_ = nullptr;
    mutable QSize blankSize_;
    qreal blankRatio_ = 1;
    QColor blankColour_;
    QRect dirty_;
};

// The device pixels of a logical rectangle at a device pixel ratio: each edge
// is rounded on its own, so rectangles that meet in logical pixels meet in
// device pixels too, with no gap and no overlap.
QRect toDevicePixels(const QRect &logical, qreal devicePixelRatio);
// A point or a size at the origin, rounded the same way.
QPoint toDevicePixels(QPoint logical, qreal devicePixelRatio);
QSize toDevicePixels(QSize logical, qreal devicePixelRatio);

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Copies a w × h rectangle of pixels from src at (xSrc, ySrc) to dest at
// (x, y), unchanged, clipped to both images. The rectangle is in logical
// pixels; the copy is of the device pixels it covers, and both surfaces must
// have the same device pixel ratio. A copy of the whole of src onto the whole
// of dest, or of the top of a taller src as wide, shares the pixels until
// either is written. Only SRCCOPY is
// supported; any other raster operation copies nothing and fails.
bool BitBlt(Surface &dest, int x, int y, int w, int h, const Surface &src, int xSrc, int ySrc,
            std::uint32_t rop);

} // namespace quilox
