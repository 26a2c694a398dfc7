#pragma once

// What a form's window shows: its background picture or its persistent
// surface, with the visible controls over it, in device pixels for the scale
// of the window's screen; where that picture lies in the window; and the area
// that waits to be repainted.

#include "screen_definitions.h"

#include "formkit/draw_order.h"
#include "formkit/surface.h"

#include <QImage>
#include <QPointF>
#include <QRegion>

#include <vector>

class QPainter;
class QWidget;

namespace quilox {

class ControlArray;

class FormCanvas {
public:
    // What the canvas asks of its form: the window it shows in, the view's
    // scale, and the controls it draws over the picture while the form is
    // loaded.
    class Host {
    public:
        virtual QWidget &widget() const = 0;
        virtual bool isLoaded() const = 0;
        // Window pixels per pixel of the layout: the zoom, or the fit of the
        // layout to the screen in full screen.
        virtual qreal viewScale() const = 0;
        // Device pixels per logical pixel of the window's screen.
        virtual qreal windowRatio() const = 0;
        // Full screen: the picture lies on black.
        virtual bool fillsScreen() const = 0;
        virtual const std::vector<ControlArray *> &controlArrays() const = 0;
        // A picture to be drawn at the device size.
        virtual void orderDrawing(const DrawOrder &order) = 0;

    protected:
        ~Host() = default;
    };

    FormCanvas(Host &form, const defs::ScreenDef &def);

    // Device pixels per logical pixel of the pictures and the surface: the
    // window's device pixel ratio times the view's scale, when they were made.
    qreal devicePixelRatio() const { return devicePixelRatio_; }
    // Window pixels per layout pixel.
    qreal scale() const { return form_.viewScale(); }
    const QImage &background() const { return background_; }
    bool isBackgroundDrawn() const { return backgroundDrawn_; }
    Surface &surface() { return surface_; }
    const Surface &surface() const { return surface_; }

    // A new load: the background and a blank surface at the window's scale,
    // and the whole window to repaint.
    void load();
    // The pictures go.
    void unload();
    // The view's scale changed: the background and a blank surface at the
    // new scale, if the device pixels per layout pixel changed. Returns
    // whether they did.
    bool rescale();
    // A drawing of the background at the device size replaces the scaled
    // one, if it is for this scale. Returns whether it did.
    bool takeDrawn(const DrawOrder &order, const QImage &picture);
    // Whether it would take that drawing now.
    bool wantsDrawing(const DrawOrder &order) const;

    // Where the picture's top-left corner lies in the window, in logical
    // pixels: in a window larger than the picture (full screen, or one the
    // desktop maximised) the picture is centred, on a whole device pixel.
    // Every rectangle and point of the form is the picture's; these turn them
    // into the window's and back.
    QPointF origin() const;
    QRect toWindow(const QRect &rect) const;
    QRegion toWindow(const QRegion &region) const;
    // The part of the picture under a rectangle of the window.
    QRect toPicture(const QRect &windowRect) const;
    // The layout pixel under a point of the window: where the view is
    // scaled, the pixel whose device pixels are drawn there, so that a hit
    // test agrees with the picture to the device pixel.
    QPointF toPicture(QPointF windowPos) const;

    // An area to repaint at the next Refresh.
    void invalidate(const QRect &rect);
    // Repaints at once, if the window shows, what waits to be repainted, the
    // surface's writes included; either way nothing waits afterwards.
    void repaintPending(QWidget &window);

    // Draws the logical rectangle rect of the picture, device pixel for
    // device pixel, with the painter at the picture's origin.
    void paint(QPainter &painter, const QRect &rect) const;
    // Fills the part of a rectangle of the window that the picture does not
    // cover with the window's colour.
    void paintAround(QPainter &painter, const QRect &windowRect) const;

private:
    QPoint originDevicePx() const;
    // Where a logical rectangle of the picture is drawn, in the window's
    // logical pixels relative to the picture's origin.
    QRectF target(const QRect &rect) const;
    void drawDevicePixels(QPainter &painter, const QRect &rect, const QPoint &imageOrigin,
                          const QImage &image) const;
    void makeBlankSurface();
    // Device pixels per layout pixel for the window as it is now.
    qreal windowScale() const;
    // The background and a blank surface at that scale, all to be repainted.
    void makeAt(qreal ratio);
    void makeBackground();

    Host &form_;
    const defs::ScreenDef &def_;
    qreal devicePixelRatio_ = 1;
    bool backgroundDrawn_ = false;
    QImage background_;
    Surface surface_;
    // What waits: one rectangle, as in every pass of a wipe, or a region once
    // a second area comes, so that a pass builds no region of its own.
    QRect pendingRect_;
    QRegion pendingRegion_;
};

} // namespace quilox
