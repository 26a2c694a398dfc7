#include "app/picture_control.h"

#include "app/form.h"
#include "app/run_time_error.h"

#include <cstring>

namespace quilox {

QImage decodePicture(const char *resource)
{
    QImage image(QString::fromLatin1(resource));
    if (image.isNull())
        qFatal("embedded picture %s cannot be decoded", resource);
    return image.convertToFormat(QImage::Format_RGB32);
}

void Surface::reset(QImage image)
{
    image_ = std::move(image);
    dirty_ = image_.rect();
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
    if (rop != SRCCOPY || dest.image_.isNull() || src.image().isNull() ||
        dest.image_.format() != QImage::Format_RGB32 ||
        src.image().format() != QImage::Format_RGB32)
        return false;
    // Clip against both images, moving both rectangles together.
    QRect target(x, y, w, h);
    const QPoint offset(xSrc - x, ySrc - y);
    target &= dest.image_.rect();
    target &= src.image().rect().translated(-offset);
    if (target.isEmpty())
        return true;
    const std::size_t rowBytes = std::size_t(target.width()) * sizeof(QRgb);
    const QImage &from = src.image();
    for (int row = target.top(); row <= target.bottom(); ++row) {
        const auto *in = reinterpret_cast<const QRgb *>(from.constScanLine(row + offset.y())) +
                         target.left() + offset.x();
        auto *out = reinterpret_cast<QRgb *>(dest.image_.scanLine(row)) + target.left();
        std::memcpy(out, in, rowBytes);
    }
    dest.dirty_ |= target;
    return true;
}

PictureControl::PictureControl(Form &form, const defs::ControlDef &def)
    : form_(form), def_(def), index_(static_cast<std::int16_t>(def.index))
{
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
    if (!enabled)
        form_.controlDisabled(*this);
}

void PictureControl::setPicture(const QImage &picture)
{
    invalidate();
    picture_ = picture.format() == QImage::Format_RGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    surface_.reset(picture_);
    if (!picture_.isNull())
        size_ = picture_.size();
    invalidate();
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
        picture_ = decodePicture(def_.picture);
        surface_.reset(picture_);
        size_ = picture_.size();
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
    controls_.reserve(defs.size());
    for (const defs::ControlDef &def : defs)
        controls_.emplace_back(form, def);
    form.addArray(this);
}

std::size_t ControlArray::checked(std::int16_t index) const
{
    if (index < 0 || index >= count())
        raiseRunTimeError(RunTimeError::SubscriptOutOfRange,
                          QStringLiteral("%1(%2)").arg(QLatin1String(name_)).arg(index));
    return static_cast<std::size_t>(index);
}

} // namespace quilox
