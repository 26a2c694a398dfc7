#include "formkit/device_pictures.h"

#include "formkit/control_array.h"
#include "formkit/form_canvas.h"

namespace quilox {

DevicePictures::DevicePictures(PictureDrawer &drawer, FormCanvas &canvas,
                               const std::vector<ControlArray *> &arrays, Host &host)
    : drawer_(drawer), canvas_(canvas), arrays_(arrays), host_(host)
{}

DevicePictures::~DevicePictures()
{
    drawer_.dropWaiting(*this);
}

void DevicePictures::formLoads()
{
    loaded_ = true;
    framePending_ = true;
}

void DevicePictures::framePainted()
{
    if (!loaded_)
        return;
    framePending_ = false;
    send();
}

void DevicePictures::order(const DrawOrder &order)
{
    ordersWaiting_.push_back(order);
    send();
}

// While the form unloads it may still stay (the question of the menu's Quit
// is asked in its unload), and the drawer will not draw these again: they
// wait, unless its pictures went to the next form.
void DevicePictures::pictureDrawn(const DrawOrder &order, const QImage &picture)
{
    if (!loaded_ || givenBack_ || order.ratio != canvas_.devicePixelRatio())
        return;
    drawnWaiting_.emplace_back(order, picture);
    takeWaiting();
}

void DevicePictures::takeWaiting()
{
    if (drawnWaiting_.empty() || !host_.picturesMayChange()) {
        send();
        return;
    }
    bool surfaceSource = false;
    for (const auto &[order, picture] : std::exchange(drawnWaiting_, {})) {
        if (order.ratio != canvas_.devicePixelRatio())
            continue;
        canvas_.takeDrawn(order, picture);
        for (ControlArray *array : arrays_)
            for (PictureControl &control : *array)
                if (control.takeDrawn(order, picture) && !control.visible())
                    surfaceSource = true;
    }
    if (surfaceSource)
        host_.hiddenPictureDrawn();
    host_.picturesTaken();
    send();
}

// The drawings start once the form has settled and its window has painted
// what changed: the drawing thread then takes no processor time from a load,
// an action or the first frame at a new scale, and no drawing is held beside
// the scaled pictures while the form still makes the rest of them.
void DevicePictures::send()
{
    // After a failed drawing the pictures stay scaled: nothing more is asked.
    if (drawer_.failed())
        ordersWaiting_.clear();
    if (ordersWaiting_.empty() || framePending_ || !host_.picturesMayChange())
        return;
    for (const DrawOrder &order : std::exchange(ordersWaiting_, {}))
        if (wantsDrawing(order))
            drawer_.order(*this, order);
}

// Whether a picture would still take the drawing: one that has come since,
// or that was dropped, needs none.
bool DevicePictures::wantsDrawing(const DrawOrder &order) const
{
    if (canvas_.wantsDrawing(order))
        return true;
    for (const ControlArray *array : arrays_)
        for (const PictureControl &control : *array)
            if (control.wantsDrawing(order))
                return true;
    return false;
}

DevicePictures::Rescaled DevicePictures::rescale(qreal ratio)
{
    // A form that only waits to go makes none again (at a screen's size,
    // tens of MiB).
    if (givenBack_)
        return Rescaled::GaveBack;
    drawnWaiting_.clear();
    ordersWaiting_.clear();
    framePending_ = true;
    if (ratio != canvas_.devicePixelRatio())
        drawer_.dropWaiting(*this);
    if (!canvas_.rescale())
        return Rescaled::No;
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.rescale();
    return Rescaled::Yes;
}

void DevicePictures::giveBack()
{
    if (!isDrawnRatio(canvas_.devicePixelRatio()))
        return;
    drawnWaiting_.clear();
    ordersWaiting_.clear();
    drawer_.dropWaiting(*this);
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.dropPixels();
    canvas_.unload();
    givenBack_ = true;
}

bool DevicePictures::unloadCancelled()
{
    if (!std::exchange(givenBack_, false)) {
        takeWaiting();
        return false;
    }
    // Shown controls kept their pixels; hidden ones are decoded when they
    // show or are copied.
    framePending_ = true;
    canvas_.load();
    return true;
}

void DevicePictures::formUnloaded()
{
    loaded_ = false;
    givenBack_ = false;
    drawnWaiting_.clear();
    ordersWaiting_.clear();
    // Nothing is drawn for a form that went (the splash's before the menu's).
    drawer_.dropWaiting(*this);
}

void DevicePictures::keep(const KeepPolicy &policy)
{
    // At the embedded sets' scales every picture stays: they are small.
    if (!isDrawnRatio(canvas_.devicePixelRatio()))
        return;
    for (PictureControl &control : *policy.pictures) {
        if (control.index() == policy.ahead)
            control.drawAhead();
        else if (control.index() != policy.shows)
            control.dropPixels();
    }
    if (policy.shows == KeepPolicy::None && policy.buffer)
        policy.buffer->dropPixels();
}

std::vector<DevicePictures::Held> DevicePictures::held() const
{
    std::vector<Held> found;
    if (!canvas_.background().isNull())
        found.push_back(
            {QStringLiteral("background"), canvas_.isBackgroundDrawn(), canvas_.background()});
    for (const ControlArray *array : arrays_)
        for (const PictureControl &control : *array)
            if (!control.picture().isNull())
                found.push_back(
                    {QStringLiteral("%1 %2").arg(QLatin1String(array->name())).arg(control.index()),
                     control.isDrawn(), control.picture()});
    return found;
}

} // namespace quilox
