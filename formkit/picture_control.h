#pragma once

// A picture control: a rectangle of a form that shows a picture, or its
// back colour, and takes the mouse.

#include "screen_definitions.h"

#include "formkit/draw_order.h"
#include "formkit/hand_cursor.h"
#include "formkit/mouse.h"
#include "formkit/surface.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace quilox {

class PictureControl {
public:
    // What a control asks of its form.
    class Host {
    public:
        // The control's area changed: it waits to be repainted.
        virtual void invalidate(const QRect &rect) = 0;
        // A disabled control loses the mouse's capture.
        virtual void controlDisabled(const PictureControl &control) = 0;
        // The pointing hand of the buttons.
        virtual const ScaledCursor &handCursor() const = 0;
        // The scale the control's pictures are decoded for.
        virtual qreal devicePixelRatio() const = 0;
        // A picture to be drawn at the device size.
        virtual void orderDrawing(const DrawOrder &order) = 0;

    protected:
        ~Host() = default;
    };

    PictureControl(Host &form, const defs::ControlDef &def);

    std::int16_t index() const { return index_; }
    const defs::ControlDef &definition() const { return def_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The control takes the picture's size, and its persistent image becomes
    // the picture.
    const QImage &picture() const { return picture_; }
    // Also when a hidden control's pixels wait to be decoded at a new scale.
    bool hasPicture() const { return pictureSource_ || !picture_.isNull(); }
    void setPicture(const QImage &picture);
    // Assigns another control's picture: the same pixels, shared, and the
    // embedded picture they came from, so that at another scale they are
    // shared again or decoded afresh.
    void setPicture(PictureControl &from);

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
    // The picture for another device pixel ratio: a copy shares its source's
    // pixels again, a shown picture is decoded afresh, and a hidden one only
    // when it shows or is copied, so a scale change decodes what shows.
    void rescale();

    // A hidden control whose picture shows soon (the next page) has it drawn
    // at the device size. Where pictures are drawn only.
    void drawAhead();
    // A hidden control's pixels go, to be decoded again when it shows or is
    // copied. Where pictures are drawn only.
    void dropPixels();
    // A drawing at the device size: the control takes it if it is for its
    // picture, place and scale, and the control shows or copies that picture
    // scaled, or asked for it ahead. Returns whether it did.
    bool takeDrawn(const DrawOrder &order, const QImage &picture);
    // Whether it would take that drawing now.
    bool wantsDrawing(const DrawOrder &order) const;
    // Whether its pixels are drawn at the device size, not scaled.
    bool isDrawn() const { return drawn_; }

private:
    void invalidate();
    void takePicture(QImage picture);
    // Decodes the embedded picture if a scale change left it undecoded.
    void decodeIfDropped();
    // The embedded picture at the form's scale, and where that scale is
    // drawn, the order for its drawing.
    void decode();
    DrawOrder drawOrder() const;

    Host &form_;
    const defs::ControlDef &def_;
    std::int16_t index_;
    bool visible_ = false;
    bool enabled_ = true;
    QImage picture_;
    const char *pictureSource_ = nullptr; // the embedded picture, if it is one
    defs::PictureKind pictureKind_ = defs::PictureKind::Artwork; // and what it shows
    PictureControl *copiedFrom_ = nullptr; // the control whose pixels these are
    bool drawn_ = false;                   // drawn at the device size
    bool drawingAhead_ = false;            // hidden, with its drawing ordered
    Surface surface_;
    QPoint pos_;
    QSize size_;
    QRgb backColour_ = defs::NoBackColour;
    MousePointer pointer_ = MousePointer::Default;
    const ScaledCursor *mouseIcon_ = nullptr;
};

} // namespace quilox
