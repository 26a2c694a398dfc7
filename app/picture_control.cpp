/*
 * Decodes embedded pictures at the screen's device pixel ratio and keeps each picture control's
 * picture and persistent surface. BitBlt copies pixels between surfaces and grows the
 * destination's dirty rectangle, which takeDirty hands over and empties. A control invalidates its
 * geometry on the form before and after a change of picture or place, so both the old and the new
 * area are repainted. It keeps the embedded resource its picture came from, so rescale can decode
 * that picture again for a new ratio. Control arrays report a bad index as a run-time error.
 */
#include "app/picture_control.h"

#include "app/form.h"
#include "app/run_time_error.h"

#include <cmath>
#include <cstring>

namespace quilox {

namespace {

QImage decodeFile(const QString &name)
{
    QImage image(name);
    if (image.isNull())
        qFatal("embedded picture %s cannot be decoded", qPrintable(name));
    return image;
}

int toDevice(int logical, qreal devicePixelRatio)
{
    return qRound(logical * devicePixelRatio);
}

} // namespace

QImage decodePicture(const char *resource, qreal devicePixelRatio)
{
    // At ratio 1 the 1x file is used without scaling.
    if (devicePixelRatio == 1)
        return decodeFile(QString::fromLatin1(resource)).convertToFormat(QImage::Format_RGB32);
    // Ratios below 1, such as 0.75, scale the 1x picture down; ratios above 1 start from the 2x
    // picture.
    const bool from2x = devicePixelRatio > 1;
    const qreal sourceRatio = from2x ? defs::ArtworkScale2x : 1;
    QImage image = decodeFile(from2x ? defs::resource2x(resource) : QString::fromLatin1(resource));
    // Cleared so that the ratio set at the end is the only one the image carries.
    image.setDevicePixelRatio(1);
    if (devicePixelRatio != sourceRatio) {
        // If ArtworkScale2x is 2, a 200-pixel-wide 2x picture is 100 logical pixels wide, which at
        // ratio 1.5 becomes 150 device pixels.
        const QSize logical(qRound(image.width() / sourceRatio),
                            qRound(image.height() / sourceRatio));
        image = image.scaled(QSize(toDevice(logical.width(), devicePixelRatio),
                                   toDevice(logical.height(), devicePixelRatio)),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QRect toDevicePixels(const QRect &logical, qreal devicePixelRatio)
{
    const int left = toDevice(logical.left(), devicePixelRatio);
    const int top = toDevice(logical.top(), devicePixelRatio);
    // Both far edges are rounded from logical coordinates. At 1.5, x = 1 with w = 1 gives device
    // 2..3 and x = 2 starts at 3, so neighbours meet exactly.
    return {left, top, toDevice(logical.left() + logical.width(), devicePixelRatio) - left,
            toDevice(logical.top() + logical.height(), devicePixelRatio) - top};
}

void Surface::reset(QImage image)
{
    image_ = std::move(image);
    // A new image counts as dirty all over, in logical pixels.
    dirty_ = QRectF(QPointF(0, 0), image_.deviceIndependentSize()).toAlignedRect();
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
    // Each rejected case returns false and leaves dest untouched.
    if (rop != SRCCOPY || dest.image_.isNull() || src.image().isNull() ||
        dest.image_.format() != QImage::Format_RGB32 ||
        src.image().format() != QImage::Format_RGB32 ||
        dest.devicePixelRatio() != src.devicePixelRatio())
        return false;
    // Clip against both images, moving both rectangles together.
    const qreal ratio = dest.devicePixelRatio();
    QRect target = toDevicePixels(QRect(x, y, w, h), ratio);
    // Source minus destination, in device pixels. Clipping the target against the source rectangle
    // shifted back by this offset keeps both rectangles aligned.
    const QPoint offset =
        toDevicePixels(QRect(xSrc, ySrc, 0, 0), ratio).topLeft() - target.topLeft();
    target &= dest.image_.rect();
    target &= src.image().rect().translated(-offset);
    if (target.isEmpty())
        return true;
    // Both images are RGB32 here, so each pixel is one QRgb.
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

PictureControl::PictureControl(Form &form, const defs::ControlDef &def)
    : form_(form), def_(def), index_(static_cast<std::int16_t>(def.index))
{
    // A new control starts in its design-time state with no picture; loadState decodes pictures
    // later.
    unloadState();
}

void PictureControl::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    form_.invalidate(geometry());
}

void PictureControl::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Only disabling is reported to the form.
    if (!enabled)
        form_.controlDisabled(*this);
}

void PictureControl::setPicture(const QImage &picture)
{
    // Invalidated before and after because the new picture may change the size.
    invalidate();
    // A picture given as pixels has no embedded source, so rescale leaves it as it is.
    pictureSource_ = nullptr;
    takePicture(picture.format() == QImage::Format_RGB32
                    ? picture
                    : picture.convertToFormat(QImage::Format_RGB32));
    invalidate();
}

void PictureControl::setPicture(const PictureControl &from)
{
    invalidate();
    pictureSource_ = from.pictureSource_;
    takePicture(from.picture_);
    invalidate();
}

void PictureControl::takePicture(QImage picture)
{
    picture_ = std::move(picture);
    surface_.reset(picture_);
    // A null picture keeps the current size.
    if (!picture_.isNull())
        size_ = picture_.deviceIndependentSize().toSize();
}

void PictureControl::move(QPoint posPx)
{
    invalidate();
    pos_ = posPx;
    invalidate();
}

void PictureControl::unloadState()
{
    visible_ = def_.visibleAtLoad;
    enabled_ = true;
    picture_ = QImage();
    pictureSource_ = nullptr;
    surface_.clear();
    pos_ = def_.loadPosPx;
    size_ = def_.sizePx;
    backColour_ = def_.backColour;
    pointer_ = MousePointer::Default;
    mouseIcon_ = nullptr;
}

void PictureControl::loadState()
{
    unloadState();
    if (def_.handPointer) {
        pointer_ = MousePointer::Custom;
        mouseIcon_ = &form_.runtime().handCursor();
    }
    if (def_.picture) {
        pictureSource_ = def_.picture;
        takePicture(decodePicture(def_.picture, form_.devicePixelRatio()));
    }
}

void PictureControl::rescale()
{
    // Only pictures from the executable whose ratio differs from the form's are decoded again.
    if (pictureSource_ && picture_.devicePixelRatio() != form_.devicePixelRatio()) {
        takePicture(decodePicture(pictureSource_, form_.devicePixelRatio()));
        invalidate();
    }
}

void PictureControl::invalidate()
{
    if (visible_)
        form_.invalidate(geometry());
}

ControlArray::ControlArray(Form &form, const char *name, std::span<const defs::ControlDef> defs)
    : name_(name)
{
    // Reserved first, so filling the vector never reallocates it.
    controls_.reserve(defs.size());
    for (const defs::ControlDef &def : defs)
        controls_.emplace_back(form, def);
    form.addArray(this);
}

std::size_t ControlArray::checked(std::int16_t index) const
{
    // The error names the array and index, for example Picture2(5).
    if (index < 0 || index >= count())
        raiseRunTimeError(RunTimeError::SubscriptOutOfRange,
                          QStringLiteral("%1(%2)").arg(QLatin1String(name_)).arg(index));
    return static_cast<std::size_t>(index);
}

} // namespace quilox
