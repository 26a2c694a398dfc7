#pragma once

// Picture controls, their control arrays, and the persistent images (device
// contexts) that BitBlt copies between.

#include "screen_definitions.h"

#include "app/runtime.h"

#include <QCursor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

namespace quilox {

class Form;

// A persistent image: what the window or control shows, kept off screen in
// device pixels (its image carries the device pixel ratio). Writes record the
// area they touched, in logical pixels, so that Refresh repaints only that.
class Surface {
public:
    const QImage &image() const { return image_; }
    void reset(QImage image);
    void clear() { image_ = QImage(); }
    bool isNull() const { return image_.isNull(); }
    qreal devicePixelRatio() const { return image_.devicePixelRatio(); }

    QRect takeDirty();

private:
    friend bool BitBlt(Surface &, int, int, int, int, const Surface &, int, int, std::uint32_t);
    QImage image_;
    QRect dirty_;
};

// Decodes a picture embedded in the executable into the surfaces' format, for
// a screen of the given device pixel ratio: the 1x picture as it is at 1, the
// 2x picture at 2, and at any other ratio the nearer set scaled once, smoothly,
// to the device size. A picture that cannot be decoded is a build fault and
// ends the program.
QImage decodePicture(const char *resource, qreal devicePixelRatio = 1);

// The device pixels of a logical rectangle at a device pixel ratio: each edge
// is rounded on its own, so rectangles that meet in logical pixels meet in
// device pixels too, with no gap and no overlap.
QRect toDevicePixels(const QRect &logical, qreal devicePixelRatio);

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Copies a w × h rectangle of pixels from src at (xSrc, ySrc) to dest at
// (x, y), unchanged, clipped to both images. The rectangle is in logical
// pixels; the copy is of the device pixels it covers, and both surfaces must
// have the same device pixel ratio. Only SRCCOPY is supported; any other
// raster operation copies nothing and fails.
bool BitBlt(Surface &dest, int x, int y, int w, int h, const Surface &src, int xSrc, int ySrc,
            std::uint32_t rop);

class PictureControl {
public:
    PictureControl(Form &form, const defs::ControlDef &def);

    std::int16_t index() const { return index_; }
    const defs::ControlDef &definition() const { return def_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The control takes the picture's size, and its persistent image becomes
    // the picture.
    const QImage &picture() const { return picture_; }
    void setPicture(const QImage &picture);
    // Assigns another control's picture: the same pixels and the embedded
    // picture they came from, so that it is decoded afresh at another scale.
    void setPicture(const PictureControl &from);

    const Surface &hDC() const { return surface_; }

    QRect geometry() const { return {pos_, size_}; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    void move(QPoint posPx);

    QRgb backColour() const { return backColour_; }
    MousePointer mousePointer() const { return pointer_; }
    // The picture of a Custom pointer; none shows the arrow.
    const ScaledCursor *mouseIcon() const { return mouseIcon_; }

    // Back to the state before load: pictures dropped, design-time values.
    void unloadState();
    // Design-time state, pictures decoded from the executable.
    void loadState();
    // The picture decoded afresh for another device pixel ratio.
    void rescale();

private:
    void invalidate();
    void takePicture(QImage picture);

    Form &form_;
    const defs::ControlDef &def_;
    std::int16_t index_;
    bool visible_ = false;
    bool enabled_ = true;
    QImage picture_;
    const char *pictureSource_ = nullptr; // the embedded picture, if it is one
    Surface surface_;
    QPoint pos_;
    QSize size_;
    QRgb backColour_ = defs::NoBackColour;
    MousePointer pointer_ = MousePointer::Default;
    const ScaledCursor *mouseIcon_ = nullptr;
};

// A control array indexed from 0. Arrays are created with their form and
// live as long as it does; unloading the form drops their content only.
class ControlArray {
public:
    // name is the array's name in the screen (Picture2), for run-time errors.
    ControlArray(Form &form, const char *name, std::span<const defs::ControlDef> defs);
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    // An index outside the array is a run-time error that ends the program.
    PictureControl &operator[](std::int16_t index) { return controls_[checked(index)]; }
    const PictureControl &operator[](std::int16_t index) const { return controls_[checked(index)]; }
    std::int16_t count() const { return static_cast<std::int16_t>(controls_.size()); }
    const char *name() const { return name_; }

    auto begin() { return controls_.begin(); }
    auto end() { return controls_.end(); }

private:
    std::size_t checked(std::int16_t index) const;

    const char *name_;
    std::vector<PictureControl> controls_;
};

} // namespace quilox
