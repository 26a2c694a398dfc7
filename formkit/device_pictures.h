#pragma once

// A form's pictures at its device size. Where a window's scale is neither of
// the embedded sets' (a 150 % desktop, a zoom step, full screen), its
// background and controls show their pictures scaled until the drawing
// thread hands over drawings at the exact device size. This part decides
// when the orders go (once the form has settled and painted its frame), when
// drawings are taken (only between actions, never inside a wipe), what is
// dropped at a change of scale, and what goes when another form loads in
// this one's place. The canvas and the controls hold the pixels; which of
// them want a drawing is theirs to say.

#include "formkit/draw_order.h"
#include "formkit/keep_policy.h"
#include "formkit/picture_drawer.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace quilox {

class ControlArray;
class FormCanvas;

class DevicePictures final : private PictureDrawer::Owner {
public:
    // What the part asks of its form.
    class Host {
    public:
        // No action runs and no question is open: pictures may change.
        virtual bool picturesMayChange() const = 0;
        // A hidden control's picture was replaced by its drawing: the
        // surface, which copies it, is drawn again.
        virtual void hiddenPictureDrawn() = 0;
        // Drawings were taken: what changed is repainted.
        virtual void picturesTaken() = 0;

    protected:
        ~Host() = default;
    };

    // The part is the owner of the orders it sends to drawer.
    DevicePictures(PictureDrawer &drawer, FormCanvas &canvas,
                   const std::vector<ControlArray *> &arrays, Host &host);
    ~DevicePictures();
    DevicePictures(const DevicePictures &) = delete;
    DevicePictures &operator=(const DevicePictures &) = delete;

    // The form loads: nothing is ordered before its first frame.
    void formLoads();
    // The form's window painted a frame.
    void framePainted();
    // A control or the canvas wants a drawing.
    void order(const DrawOrder &order);
    // The form may take the drawings that wait, and send the orders that
    // wait, now.
    void takeWaiting();
    enum class Rescaled : std::uint8_t {
        No,      // the device pixels per layout pixel stayed
        Yes,     // the pictures are made anew: the surface is drawn again
        GaveBack // the pictures went to the next form: nothing is made
    };
    // The form's scale changed to ratio: orders and drawings of the old
    // scale go, and the pictures are made for the new one.
    Rescaled rescale(qreal ratio);
    // Another form loads in this one's place, inside its unload: at a
    // screen's size the pictures are tens of MiB each, and go now rather
    // than beside the next form's.
    void giveBack();
    // The form stays after all (its unload was cancelled): what it gave back
    // is made again at its scale, and the drawings that came while it asked
    // are its own. Returns whether the pictures were made anew.
    bool unloadCancelled();
    // The form unloaded: nothing of it waits to be drawn.
    void formUnloaded();

    // Keeps what the policy names of its array, orders the drawing of the
    // picture ahead, and lets the rest go.
    void keep(const KeepPolicy &policy);

    // A picture the form holds at its device size.
    struct Held {
        QString where; // "background", or the array's name and the index
        bool drawn;    // drawn at the device size, not scaled
        QImage pixels; // shares the pixels held
    };
    // The background, then each control's picture in the arrays' order.
    std::vector<Held> held() const;

private:
    void pictureDrawn(const DrawOrder &order, const QImage &picture) override;
    void send();
    bool wantsDrawing(const DrawOrder &order) const;

    PictureDrawer &drawer_;
    FormCanvas &canvas_;
    const std::vector<ControlArray *> &arrays_;
    Host &host_;
    bool loaded_ = false;
    bool givenBack_ = false;
    // Until the form's first frame at its scale has painted.
    bool framePending_ = false;
    std::vector<std::pair<DrawOrder, QImage>> drawnWaiting_;
    std::vector<DrawOrder> ordersWaiting_;
};

} // namespace quilox
