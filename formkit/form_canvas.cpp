#include "formkit/form_canvas.h"

#include "formkit/decode_picture.h"
#include "formkit/control_array.h"

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <utility>

namespace quilox {

namespace {

const QColor WindowBackColour{0xf0, 0xf0, 0xf0};

// Draws the part of a device-pixel image under a logical rectangle of the
// window, device pixel for device pixel.
void drawDevicePixels(QPainter &painter, const QRect &rect, const QPoint &imageOrigin,
                      const QImage &image)
{
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(rect.topLeft(), image, rect.translated(-imageOrigin));
        return;
    }
    const QRect device = toDevicePixels(rect, ratio);
    const QPoint origin = toDevicePixels(imageOrigin, ratio);
    const QRect source = device.translated(-origin) & image.rect();
    if (source.isEmpty())
        return;
    painter.drawImage(
        QRectF(QPointF(source.translated(origin).topLeft()) / ratio, QSizeF(source.size()) / ratio),
        image, source);
}

} // namespace

FormCanvas::FormCanvas(Host &form, const defs::ScreenDef &def) : form_(form), def_(def)
{}

void FormCanvas::load()
{
    devicePixelRatio_ = screenScale();
    if (def_.background)
        background_ = decodePicture(def_.background, devicePixelRatio_);
    if (def_.autoRedraw)
        surface_.reset(blankSurface());
    invalidate(QRect(QPoint(0, 0), defs::ClientSizePx));
}

void FormCanvas::unload()
{
    background_ = QImage();
    surface_.clear();
    pendingRect_ = QRect();
    pendingRegion_ = QRegion();
}

bool FormCanvas::followScreenScale()
{
    const qreal scale = screenScale();
    if (scale == devicePixelRatio_)
        return false;
    devicePixelRatio_ = scale;
    if (def_.background)
        background_ = decodePicture(def_.background, devicePixelRatio_);
    if (def_.autoRedraw)
        surface_.reset(blankSurface());
    invalidate(QRect(QPoint(0, 0), defs::ClientSizePx));
    return true;
}

void FormCanvas::invalidate(const QRect &rect)
{
    if (rect.isEmpty() || pendingRect_.contains(rect))
        return;
    if (pendingRect_.isEmpty() && pendingRegion_.isEmpty()) {
        pendingRect_ = rect;
        return;
    }
    pendingRegion_ += std::exchange(pendingRect_, QRect());
    pendingRegion_ += rect;
}

void FormCanvas::repaintPending(QWidget &window)
{
    invalidate(surface_.takeDirty());
    const QRect rect = std::exchange(pendingRect_, QRect());
    const QRegion region = std::exchange(pendingRegion_, QRegion());
    if (!window.isVisible())
        return;
    if (!rect.isEmpty())
        window.repaint(toWindow(rect));
    else if (!region.isEmpty())
        window.repaint(toWindow(region));
}

QPointF FormCanvas::origin() const
{
    const QSize window = form_.widget().size();
    if (window == defs::ClientSizePx)
        return {};
    const QSize spare = toDevicePixels(window, devicePixelRatio_) -
                        toDevicePixels(defs::ClientSizePx, devicePixelRatio_);
    return QPointF(spare.width() / 2, spare.height() / 2) / devicePixelRatio_;
}

QRect FormCanvas::toWindow(const QRect &rect) const
{
    const QPointF origin = this->origin();
    return origin.isNull() ? rect : QRectF(rect).translated(origin).toAlignedRect();
}

QRegion FormCanvas::toWindow(const QRegion &region) const
{
    const QPointF origin = this->origin();
    const QPoint whole = origin.toPoint();
    return QPointF(whole) == origin ? region.translated(whole)
                                    : QRegion(toWindow(region.boundingRect()));
}

QRect FormCanvas::toPicture(const QRect &windowRect) const
{
    const QPointF origin = this->origin();
    const QRect picture(QPoint(0, 0), defs::ClientSizePx);
    return origin.isNull() ? windowRect & picture
                           : QRectF(windowRect).translated(-origin).toAlignedRect() & picture;
}

void FormCanvas::paintAround(QPainter &painter, const QRect &windowRect) const
{
    const QRectF picture(origin(), QSizeF(defs::ClientSizePx));
    if (picture.contains(QRectF(windowRect)))
        return;
    // The window pixels the picture covers whole; those it only touches are
    // filled too, and the picture then drawn over them.
    const QRect inside(
        QPoint(int(std::ceil(picture.left())), int(std::ceil(picture.top()))),
        QPoint(int(std::floor(picture.right())) - 1, int(std::floor(picture.bottom())) - 1));
    for (const QRect &r : QRegion(windowRect) - QRegion(inside))
        painter.fillRect(r, WindowBackColour);
}

void FormCanvas::paint(QPainter &painter, const QRect &rect) const
{
    if (def_.autoRedraw && !surface_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), surface_.image());
    else if (!background_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), background_);
    else
        painter.fillRect(rect, WindowBackColour);
    if (!form_.isLoaded())
        return;
    for (const ControlArray *array : form_.controlArrays()) {
        for (const PictureControl &control : *array) {
            if (!control.visible())
                continue;
            const QRect area = control.geometry() & rect;
            if (area.isEmpty())
                continue;
            if (control.hDC().isNull())
                painter.fillRect(area, QColor::fromRgb(control.backColour()));
            else
                drawDevicePixels(painter, area, control.geometry().topLeft(),
                                 control.hDC().image());
        }
    }
}

qreal FormCanvas::screenScale() const
{
    return form_.widget().devicePixelRatio();
}

QImage FormCanvas::blankSurface() const
{
    QImage image(toDevicePixels(defs::ClientSizePx, devicePixelRatio_), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio_);
    image.fill(WindowBackColour);
    return image;
}

} // namespace quilox
