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
    copiedFrom_ = &from;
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
    const qreal ratio = form_.devicePixelRatio();
    if (!pictureSource_ || picture_.isNull() || picture_.devicePixelRatio() == ratio)
        return;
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
        takePicture(decodePicture(pictureSource_, ratio));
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
        takePicture(decodePicture(pictureSource_, form_.devicePixelRatio()));
}

void PictureControl::invalidate()
{
    if (visible_)
        form_.invalidate(geometry());
}

} // namespace quilox
