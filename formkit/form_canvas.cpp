/*
 * Holds what a form's window shows: the background picture decoded at the window's device scale,
 * the persistent surface of AutoRedraw screens, and the picture rectangles waiting to be
 * repainted. load and rescale rebuild these at windowRatio × viewScale and mark the whole picture
 * pending. invalidate collects rectangles and repaintPending repaints them on the widget. The
 * mapping functions convert between picture coordinates and window logical pixels through device
 * pixels, so each picture pixel lands on whole device pixels and the picture sits centred in a
 * larger window. paint draws the surface or background, then each visible control of the form's
 * arrays.
 */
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
const QColor FullScreenColour{Qt::black};

} // namespace

FormCanvas::FormCanvas(Host &form, const defs::ScreenDef &def) : form_(form), def_(def)
{}

void FormCanvas::load()
{
    // Unlike rescale, builds unconditionally at the current scale.
    makeAt(windowScale());
}

void FormCanvas::unload()
{
    background_ = QImage();
    surface_.clear();
    pendingRect_ = QRect();
    pendingRegion_ = QRegion();
}

bool FormCanvas::rescale()
{
    const qreal ratio = windowScale();
    // Returns false when nothing was made afresh; for example, windowRatio 1.5 × viewScale 2 gives
    // 3, and a canvas already at 3 is kept.
    if (ratio == devicePixelRatio_)
        return false;
    makeAt(ratio);
    return true;
}

qreal FormCanvas::windowScale() const
{
    return form_.windowRatio() * form_.viewScale();
}

void FormCanvas::makeAt(qreal ratio)
{
    // Set first: makeBackground and makeBlankSurface both read devicePixelRatio_.
    devicePixelRatio_ = ratio;
    makeBackground();
    if (def_.autoRedraw)
        makeBlankSurface();
    invalidate(QRect(QPoint(0, 0), defs::ClientSizePx));
}

void FormCanvas::makeBackground()
{
    // Without a background picture, background_ is left as it is.
    if (!def_.background)
        return;
    background_ = decodePicture(def_.background, devicePixelRatio_);
    backgroundDrawn_ = false;
    // At ratios isDrawnRatio accepts, a drawing at the device size is ordered; takeDrawn later
    // replaces the decoded copy with it.
    if (isDrawnRatio(devicePixelRatio_))
        form_.orderDrawing(
            {def_.background, QRect(QPoint(0, 0), defs::ArtworkSizePx), devicePixelRatio_});
}

bool FormCanvas::wantsDrawing(const DrawOrder &order) const
{
    // Only an order for the current background at the current ratio matches, so a drawing ordered
    // before a rescale is refused.
    return !background_.isNull() && !backgroundDrawn_ &&
           order == DrawOrder{def_.background, QRect(QPoint(0, 0), defs::ArtworkSizePx),
                              devicePixelRatio_};
}

bool FormCanvas::takeDrawn(const DrawOrder &order, const QImage &picture)
{
    if (!wantsDrawing(order))
        return false;
    background_ = picture;
    backgroundDrawn_ = true;
    invalidate(QRect(QPoint(0, 0), defs::ClientSizePx));
    return true;
}

void FormCanvas::invalidate(const QRect &rect)
{
    // A single pending rectangle is kept as a QRect; a second one moves both into the region. For
    // example, with (0,0,10,10) pending, (5,5,2,2) is ignored, while (20,20,5,5) makes a region of
    // both and empties pendingRect_.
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
    // The surface's dirty area is folded in, and everything pending is taken before the visibility
    // check, so a hidden window's pending area is dropped.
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

QPoint FormCanvas::originDevicePx() const
{
    const QSize window = form_.widget().size();
    // A window exactly the client size at scale 1 puts the picture at (0, 0).
    if (window == defs::ClientSizePx && form_.viewScale() == 1)
        return {};
    // The spare device pixels are halved by integer division: a 701-pixel-wide window at ratio 1
    // around a 600-pixel picture gives 101, so the origin is at 50.
    const QSize spare = toDevicePixels(window, form_.windowRatio()) -
                        toDevicePixels(defs::ClientSizePx, devicePixelRatio_);
    return {spare.width() / 2, spare.height() / 2};
}

QPointF FormCanvas::origin() const
{
    return QPointF(originDevicePx()) / form_.windowRatio();
}

QRectF FormCanvas::target(const QRect &rect) const
{
    const QRect device = toDevicePixels(rect, devicePixelRatio_);
    // Rounding to device pixels first makes the target start and end on whole device pixels.
    return {QPointF(device.topLeft()) / form_.windowRatio(),
            QSizeF(device.size()) / form_.windowRatio()};
}

QRect FormCanvas::toWindow(const QRect &rect) const
{
    const QPoint origin = originDevicePx();
    if (origin.isNull() && form_.viewScale() == 1)
        return rect;
    const QRect device = toDevicePixels(rect, devicePixelRatio_).translated(origin);
    return QRectF(QPointF(device.topLeft()) / form_.windowRatio(),
                  QSizeF(device.size()) / form_.windowRatio())
        .toAlignedRect();
}

QRegion FormCanvas::toWindow(const QRegion &region) const
{
    const QPointF origin = this->origin();
    const QPoint whole = origin.toPoint();
    // The region is only shifted when the scale is 1 and the origin whole; otherwise each
    // rectangle is mapped and aligned outward.
    if (form_.viewScale() == 1 && QPointF(whole) == origin)
        return region.translated(whole);
    QRegion window;
    for (const QRect &rect : region)
        window += toWindow(rect);
    return window;
}

QRect FormCanvas::toPicture(const QRect &windowRect) const
{
    const QRect picture(QPoint(0, 0), defs::ClientSizePx);
    const QPoint origin = originDevicePx();
    if (origin.isNull() && form_.viewScale() == 1)
        return windowRect & picture;
    // Window logical pixels go to device pixels, lose the origin, and are divided by the picture's
    // ratio, then aligned outward and clipped to the picture.
    const QRectF device(QPointF(windowRect.topLeft()) * form_.windowRatio() - QPointF(origin),
                        QSizeF(windowRect.size()) * form_.windowRatio());
    return QRectF(device.topLeft() / devicePixelRatio_, device.size() / devicePixelRatio_)
               .toAlignedRect() &
           picture;
}

QPointF FormCanvas::toPicture(QPointF windowPos) const
{
    if (form_.viewScale() == 1)
        return windowPos - origin();
    // Layout pixel n covers the device pixels from round(n × ratio) up to
    // round((n + 1) × ratio): the n with round(n × ratio) <= device < ...
    const QPointF device = windowPos * form_.windowRatio() - QPointF(originDevicePx());
    // With ratio 1.5, device pixel 2 gives ceil(2.5 / 1.5) − 1 = 1, and device pixel 1 gives
    // ceil(1.5 / 1.5) − 1 = 0.
    const auto layout = [this](qreal d) {
        return std::ceil((std::floor(d) + 0.5) / devicePixelRatio_) - 1;
    };
    return {layout(device.x()), layout(device.y())};
}

void FormCanvas::paintAround(QPainter &painter, const QRect &windowRect) const
{
    const QRectF picture(origin(), QSizeF(toDevicePixels(defs::ClientSizePx, devicePixelRatio_)) /
                                       form_.windowRatio());
    // Nothing to fill when the picture covers the whole rectangle.
    if (picture.contains(QRectF(windowRect)))
        return;
    // The window pixels the picture covers whole; those it only touches are
    // filled too, and the picture then drawn over them.
    const QRect inside(
        QPoint(int(std::ceil(picture.left())), int(std::ceil(picture.top()))),
        QPoint(int(std::floor(picture.right())) - 1, int(std::floor(picture.bottom())) - 1));
    const QColor around = form_.fillsScreen() ? FullScreenColour : WindowBackColour;
    for (const QRect &r : QRegion(windowRect) - QRegion(inside))
        painter.fillRect(r, around);
}

// Draws the part of a device-pixel image under a logical rectangle of the
// picture, device pixel for device pixel.
void FormCanvas::drawDevicePixels(QPainter &painter, const QRect &rect, const QPoint &imageOrigin,
                                  const QImage &image) const
{
    const qreal ratio = image.devicePixelRatio();
    // With both ratios 1, the image is copied pixel for pixel without scaling.
    if (ratio == 1 && form_.windowRatio() == 1) {
        painter.drawImage(rect.topLeft(), image, rect.translated(-imageOrigin));
        return;
    }
    const QRect device = toDevicePixels(rect, ratio);
    const QPoint origin = toDevicePixels(imageOrigin, ratio);
    // Clipped to the image, so a rectangle partly outside it draws only the overlap, and one
    // wholly outside draws nothing.
    const QRect source = device.translated(-origin) & image.rect();
    if (source.isEmpty())
        return;
    painter.drawImage(QRectF(QPointF(source.translated(origin).topLeft()) / form_.windowRatio(),
                             QSizeF(source.size()) / form_.windowRatio()),
                      image, source);
}

void FormCanvas::paint(QPainter &painter, const QRect &rect) const
{
    // The surface takes precedence over the background; with neither, the rectangle is filled with
    // the window colour.
    if (def_.autoRedraw && !surface_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), surface_.image());
    else if (!background_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), background_);
    else
        painter.fillRect(target(rect), WindowBackColour);
    // Controls are drawn only while the form is loaded.
    if (!form_.isLoaded())
        return;
    // Arrays and their controls are drawn in order, so later ones cover earlier ones.
    for (const ControlArray *array : form_.controlArrays()) {
        for (const PictureControl &control : *array) {
            if (!control.visible())
                continue;
            const QRect area = control.geometry() & rect;
            if (area.isEmpty())
                continue;
            // A control without an image of its own is filled with its back colour.
            if (control.hDC().isNull())
                painter.fillRect(target(area), QColor::fromRgb(control.backColour()));
            else
                drawDevicePixels(painter, area, control.geometry().topLeft(),
                                 control.hDC().image());
        }
    }
}

void FormCanvas::makeBlankSurface()
{
    // The surface is sized in device pixels, so it matches the background at the same ratio.
    surface_.resetBlank(toDevicePixels(defs::ClientSizePx, devicePixelRatio_), devicePixelRatio_,
                        WindowBackColour);
}

} // namespace quilox
