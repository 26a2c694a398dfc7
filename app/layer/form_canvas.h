#pragma once

// What a form's window shows: its background picture or its persistent
// surface, with the visible controls over it, in device pixels for the scale
// of the window's screen; and the area that waits to be repainted.

#include "screen_definitions.h"

#include "app/layer/surface.h"

#include <QImage>
#include <QRegion>

class QPainter;
class QWidget;

namespace quilox {

class Form;

class FormCanvas {
public:
    FormCanvas(Form &form, const defs::ScreenDef &def);

    // Device pixels per logical pixel of the pictures and the surface.
    qreal devicePixelRatio() const { return devicePixelRatio_; }
    Surface &surface() { return surface_; }
    const Surface &surface() const { return surface_; }

    // A new load: the background and a blank surface at the window's scale,
    // and the whole window to repaint.
    void load();
    // The pictures go.
    void unload();
    // The window's screen changed scale: the background and a blank surface
    // at the new scale. Returns whether the scale changed.
    bool followScreenScale();

    // An area to repaint at the next Refresh.
    void invalidate(const QRect &rect);
    // Repaints at once, if the window shows, what waits to be repainted, the
    // surface's writes included; either way nothing waits afterwards.
    void repaintPending(QWidget &window);

    // Draws the logical rectangle rect of the window, device pixel for
    // device pixel.
    void paint(QPainter &painter, const QRect &rect) const;

private:
    qreal screenScale() const;
    QImage blankSurface() const;

    Form &form_;
    const defs::ScreenDef &def_;
    qreal devicePixelRatio_ = 1;
    QImage background_;
    Surface surface_;
    // What waits: one rectangle, as in every pass of a wipe, or a region once
    // a second area comes, so that a pass builds no region of its own.
    QRect pendingRect_;
    QRegion pendingRegion_;
};

} // namespace quilox
