#include "formkit/picture_control.h"

#include "formkit/decode_picture.h"
#include "formkit/runtime.h"

#include <utility>

namespace quilox {

PictureControl::PictureControl(Host &form, const defs::ControlDef &def)
    : form_(form), def_(def), index_(static_cast<std::int16_t>(def.index))
{
    unloadState();
}

void PictureControl::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    if (visible)
        decodeIfDropped();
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
    pictureSource_ = nullptr;
    copiedFrom_ = nullptr;
    drawn_ = false;
    drawingAhead_ = false;
    takePicture(picture.format() == QImage::Format_RGB32
                    ? picture
                    : picture.convertToFormat(QImage::Format_RGB32));
    invalidate();
}

void PictureControl::setPicture(PictureControl &from)
{
    invalidate();
    from.decodeIfDropped();
    pictureSource_ = from.pictureSource_;
    pictureKind_ = from.pictureKind_;
    copiedFrom_ = &from;
    drawn_ = from.drawn_;
    drawingAhead_ = false;
    takePicture(from.picture_);
    invalidate();
}

void PictureControl::takePicture(QImage picture)
{
    picture_ = std::move(picture);
    surface_.reset(picture_);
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
    copiedFrom_ = nullptr;
    drawn_ = false;
    drawingAhead_ = false;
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
        mouseIcon_ = &form_.handCursor();
    }
    if (!def_.picture)
        return;
    pictureSource_ = def_.picture;
    pictureKind_ = def_.pictureKind;
    // Where pictures are drawn, a hidden one waits until it shows or is
    // copied, so that a load draws only what shows.
    if (visible_ || !isDrawnRatio(form_.devicePixelRatio()))
        decode();
}

void PictureControl::rescale()
{
    const qreal ratio = form_.devicePixelRatio();
    if (!pictureSource_ || (picture_.isNull() && !drawingAhead_) ||
        picture_.devicePixelRatio() == ratio)
        return;
    drawn_ = false;
    drawingAhead_ = false;
    // Unlinked while the source comes to the new scale, so that two
    // controls that copied each other do not go round for ever.
    PictureControl *source = std::exchange(copiedFrom_, nullptr);
    if (source && source->pictureSource_ == pictureSource_) {
        source->rescale();
        source->decodeIfDropped();
        if (source->picture_.devicePixelRatio() == ratio) {
            copiedFrom_ = source;
            takePicture(source->picture_);
            invalidate();
            return;
        }
    }
    if (visible_) {
        decode();
        invalidate();
        return;
    }
    // Hidden pixels are dropped; the size stays.
    picture_ = QImage();
    surface_.clear();
}

void PictureControl::decodeIfDropped()
{
    if (pictureSource_ && picture_.isNull())
        decode();
}

void PictureControl::decode()
{
    const qreal ratio = form_.devicePixelRatio();
    drawn_ = false;
    drawingAhead_ = false;
    // The layout stays: at a ratio between the sets, the picture's device
    // size is its place's, which can differ by a device pixel from its
    // rounded size.
    const QSize size = size_;
    takePicture(decodePicture(pictureSource_, ratio, pos_, pictureKind_));
    if (isDrawnRatio(ratio)) {
        if (!size.isEmpty())
            size_ = size;
        form_.orderDrawing(drawOrder());
    }
}

DrawOrder PictureControl::drawOrder() const
{
    return {pictureSource_, geometry(), form_.devicePixelRatio(), pictureKind_};
}

void PictureControl::drawAhead()
{
    if (visible_ || !pictureSource_ || drawn_)
        return;
    drawingAhead_ = true;
    form_.orderDrawing(drawOrder());
}

void PictureControl::dropPixels()
{
    if (visible_ || !pictureSource_)
        return;
    picture_ = QImage();
    surface_.clear();
    copiedFrom_ = nullptr;
    drawn_ = false;
    drawingAhead_ = false;
}

bool PictureControl::wantsDrawing(const DrawOrder &order) const
{
    return !drawn_ && (!picture_.isNull() || drawingAhead_) && order == drawOrder();
}

bool PictureControl::takeDrawn(const DrawOrder &order, const QImage &picture)
{
    if (!wantsDrawing(order))
        return false;
    drawn_ = true;
    drawingAhead_ = false;
    // The layout stays: the drawing's device size is its place's, between
    // the rounded ends, which can differ by a device pixel from the rounded
    // size the scaled picture had.
    const QSize size = size_;
    takePicture(picture);
    size_ = size;
    invalidate();
    return true;
}

void PictureControl::invalidate()
{
    if (visible_)
        form_.invalidate(geometry());
}

} // namespace quilox
