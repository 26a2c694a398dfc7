/*
 * Ties a Qt window to a form's load and unload cycle, painting, mouse and key input, cursor and
 * timers. Show loads the form, running Form_Load, and then shows the window. Unload runs
 * Form_Unload, which may cancel; otherwise finishUnload stops the timers, drops any capture, hides
 * the window and resets the controls. Both load and finishUnload bump generation_, which a modal
 * Show, DoEvents and the code after each handler call compare to notice that the form left or came
 * back during a call. Mouse events go to the capturing control, the control under the pointer or
 * the form's own handlers, and painting draws a backdrop with the visible controls over it in
 * device pixels.
 */
#include "app/form.h"

#include "app/accessible_form.h"
#include "app/form_window.h"
#include "app/frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quilox {

namespace {

// Any button other than left, right or middle gives mouse::NoButton, which mousePress and
// mouseRelease treat as nothing to report.
std::int16_t buttonBit(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mouse::Left;
    case Qt::RightButton:
        return mouse::Right;
    case Qt::MiddleButton:
        return mouse::Middle;
    default:
        return mouse::NoButton;
    }
}

// Extra buttons such as back or forward are dropped, so holding left and back reports only
// mouse::Left.
std::int16_t buttonBits(Qt::MouseButtons buttons)
{
    std::int16_t bits = mouse::NoButton;
    for (const auto b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons.testFlag(b))
            bits = static_cast<std::int16_t>(bits | buttonBit(b));
    return bits;
}

// Shift 1, Ctrl 2, Alt 4, as the handlers receive them.
std::int16_t shiftBits(Qt::KeyboardModifiers modifiers)
{
    // For example, Ctrl+Shift gives 1 | 2 = 3, and Ctrl+Alt gives 6.
    std::int16_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= 2;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= 4;
    return bits;
}

// Fills the window when there is no picture, and is the blank colour of a fresh surface.
const QColor WindowBackColour{0xf0, 0xf0, 0xf0};

// Draws the part of a device-pixel image under a logical rectangle of the window,
// device pixel for device pixel.
void drawDevicePixels(QPainter &painter, const QRect &rect, const QPoint &imageOrigin,
                      const QImage &image)
{
    // At ratio 1, logical and device pixels coincide, so the image is drawn straight from the
    // rectangle moved into image coordinates.
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(rect.topLeft(), image, rect.translated(-imageOrigin));
        return;
    }
    // The rectangle and the image origin go through toDevicePixels. The source is the rectangle
    // relative to the origin, clipped to the image. The target is that source moved back by the
    // origin and divided by the ratio, so each image pixel lands on one device pixel.
    const QRect device = toDevicePixels(rect, ratio);
    const QRect origin = toDevicePixels(QRect(imageOrigin, QSize(0, 0)), ratio);
    // Clipping keeps a rectangle that reaches past the image from reading outside it; nothing left
    // means nothing to draw.
    const QRect source = device.translated(-origin.topLeft()) & image.rect();
    if (source.isEmpty())
        return;
    painter.drawImage(QRectF(QPointF(source.translated(origin.topLeft()).topLeft()) / ratio,
                             QSizeF(source.size()) / ratio),
                      image, source);
}

// The pixels a control or the window covers: w pixels wide ends before x + w.
bool covers(const QRect &rect, QPointF pos)
{
    // With fractional pointer positions, 14.5 lies inside a rectangle at x 10 of width 5, and 15.0
    // does not.
    return pos.x() >= rect.x() && pos.x() < rect.x() + rect.width() && pos.y() >= rect.y() &&
           pos.y() < rect.y() + rect.height();
}

} // namespace

// Registering with the form lets finishUnload stop this timer. Because the lambda's context is
// timer_ itself, the connection goes away with timer_.
Timer::Timer(Form &form) : form_(form)
{
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    form_.addTimer(this);
}

void Timer::setInterval(int milliseconds)
{
    // Setting an interval of 0 or less stops the clock through apply.
    intervalMs_ = milliseconds;
    apply();
}

void Timer::setEnabled(bool enabled)
{
    // Disabling stops the clock at once; enabling starts it only if the interval is positive and
    // the form is loaded.
    enabled_ = enabled;
    apply();
}

void Timer::tick()
{
    // Checks again what apply checks, so a direct call, or a timeout after the form left or the
    // runtime ended, runs no handler. A timer without a handler does nothing.
    if (!enabled_ || intervalMs_ <= 0 || !form_.isLoaded() || form_.runtime().ended())
        return;
    if (handler_)
        handler_();
}

void Timer::stop()
{
    // Puts back the starting values, Interval 0 and Enabled true, so that the next load begins
    // like a freshly made control.
    timer_.stop();
    intervalMs_ = 0;
    enabled_ = true;
}

void Timer::apply()
{
    // The clock starts only while the form is loaded, so setting the interval inside Form_Load
    // (loaded_ is already true there) starts it.
    if (enabled_ && intervalMs_ > 0 && form_.isLoaded())
        timer_.start(intervalMs_);
    else
        timer_.stop();
}

// The window lives as long as the form. Its title, icon and fixed client size are set before the
// form registers with the runtime.
Form::Form(Runtime &runtime, const defs::ScreenDef &def)
    : runtime_(runtime), def_(def), window_(std::make_unique<FormWindow>(*this, def.minimizeBox))
{
    window_->setWindowTitle(defs::Caption.toString());
    window_->setWindowIcon(runtime_.windowIcon());
    window_->setFixedSize(defs::ClientSizePx);
    runtime_.registerForm(this);
}

Form::~Form()
{
    runtime_.unregisterForm(this);
}

void Form::Show(ShowMode mode)
{
    if (runtime_.ended())
        return;
    // Form_Load may end the program or unload the form again, so both are checked before anything
    // is shown.
    if (!loaded_) {
        load();
        if (runtime_.ended() || !loaded_)
            return;
    }
    // Qt applies modality when a window is shown, so it is set only while the window is still
    // hidden.
    if (mode == ShowMode::Modal && !window_->isVisible())
        window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    window_->activateWindow();
    accessibility::formShown(*window_);
    if (mode == ShowMode::Modal) {
        // finishUnload bumps generation_ and wakes the runtime's loops, so this wait returns once
        // this load of the form ends.
        const auto generation = generation_;
        runtime_.runLoopUntil([this, generation] { return generation_ != generation; });
    }
}

void Form::Unload()
{
    // unloading_ makes an Unload called from inside Form_Unload return at once.
    if (!loaded_ || unloading_ || runtime_.ended())
        return;
    unloading_ = true;
    capture_.reset();
    formPressed_ = false;
    // A changed generation after Form_Unload means the form was torn down during the handler;
    // finishUnload already reset the flags, so nothing more is done.
    const auto generation = generation_;
    std::int16_t cancel = 0;
    Form_Unload(cancel);
    if (runtime_.ended() || generation != generation_)
        return;
    unloading_ = false;
    // Any nonzero Cancel keeps the form loaded and on screen.
    if (cancel != 0)
        return;
    finishUnload();
    runtime_.formUnloaded();
}

bool Form::DoEvents()
{
    // For example, if the user closes the window while a handler is inside DoEvents, the resulting
    // unload bumps generation_, and the call returns false.
    const auto generation = generation_;
    const bool running = runtime_.doEvents();
    return running && loaded_ && generation == generation_;
}

void Form::Refresh()
{
    if (!loaded_)
        return;
    // Merges the surface's drawn area with what invalidate gathered. Pending is emptied even when
    // the window is hidden, so a hidden form drops it.
    pending_ += surface_.takeDirty();
    if (pending_.isEmpty())
        return;
    const QRegion region = pending_;
    pending_ = QRegion();
    if (window_->isVisible())
        window_->repaint(region);
}

bool Form::isVisible() const
{
    return window_->isVisible();
}

QString Form::caption() const
{
    return window_->windowTitle();
}

QSize Form::shownFrame() const
{
    // The difference between the frame geometry and the client size is the total border; for
    // example, 602×451 around 600×420 is 2×31.
    return window_->isVisible() ? window_->frameGeometry().size() - window_->size() : QSize(0, 0);
}

QSize Form::outerSize() const
{
    const QSize own = shownFrame();
    // Until the window manager has framed the shown window, the runtime's learned frame extent
    // stands in for the frame.
    return window_->size() + (own != QSize(0, 0) ? own : runtime_.frameExtentPx());
}

QSize Form::clientSize() const
{
    return window_->size();
}

void Form::setOuterSize(QSize outer)
{
    // Keeps the current frame estimate: an outer size of 610×450 with a 10×30 frame gives a
    // 600×420 client area.
    window_->setFixedSize(outer - (outerSize() - clientSize()));
}

void Form::Move(QPointF topLeft)
{
    // Qt places a top-level window by the top-left corner of its frame.
    window_->move(topLeft.toPoint());
}

QPoint Form::position() const
{
    return window_->pos();
}

void Form::FitClientArea()
{
    const FrameFit fit =
        fitClientArea(outerSize(), clientSize(), defs::ClientSizePx, runtime_.screenSizePx());
    setOuterSize(fit.outer);
    Move(fit.topLeft);
    // Records the frame this fit assumed, so that frameKnown can tell when the real frame turns
    // out different.
    fitFrame_ = outerSize() - clientSize();
}

void Form::setMousePointer(MousePointer pointer)
{
    pointer_ = pointer;
    updateCursor(lastPointer_);
}

bool Form::acceptsInput() const
{
    return loaded_ && !loading_ && !unloading_ && !runtime_.ended();
}

const PictureControl *Form::captureHolder() const
{
    // Looks the control up by array and index each time rather than holding a pointer to it.
    return capture_ ? &(*capture_->array)[capture_->index] : nullptr;
}

void Form::load()
{
    // loaded_ is set before Form_Load so that handlers and timers already see a loaded form. The
    // bump of generation_ marks a new load.
    loaded_ = true;
    loading_ = true;
    ++generation_;
    devicePixelRatio_ = screenScale();
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.loadState();
    if (def_.background)
        background_ = decodePicture(def_.background, devicePixelRatio_);
    if (def_.autoRedraw)
        surface_.reset(blankSurface());
    pointer_ = MousePointer::Default;
    // The whole client area waits to be painted after a load.
    pending_ = QRegion(QRect(QPoint(0, 0), defs::ClientSizePx));
    keyboard_.reset();
    const auto generation = generation_;
    Form_Load();
    // If Form_Load unloaded the form, finishUnload already cleared loading_, and this load no
    // longer stands.
    if (generation == generation_)
        loading_ = false;
}

void Form::finishUnload()
{
    // The order matters: timers stop first so no tick runs during teardown, and the Qt grab is
    // released before the window hides.
    for (Timer *timer : timers_)
        timer->stop();
    capture_.reset();
    formPressed_ = false;
    releaseQtGrab();
    window_->hide();
    accessibility::formHidden(*window_);
    // Resets modality so that a later modeless Show is not modal.
    window_->setWindowModality(Qt::NonModal);
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.unloadState();
    background_ = QImage();
    surface_.clear();
    pending_ = QRegion();
    pointer_ = MousePointer::Default;
    window_->unsetCursor();
    // Clearing cursorKey_ after unsetCursor makes the next updateCursor set a cursor again.
    cursorKey_ = nullptr;
    loaded_ = false;
    loading_ = false;
    unloading_ = false;
    ++generation_;
    // The bump and the wake end any modal Show wait and make a pending DoEvents return false.
    runtime_.wakeLoops();
}

void Form::tearDown()
{
    // Unlike Unload, this runs no Form_Unload and cannot be cancelled.
    if (loaded_)
        finishUnload();
}

void Form::closeBox()
{
    // A close request while the form is loading, unloading or after the end is ignored.
    if (acceptsInput())
        Unload();
}

void Form::invalidate(const QRect &rect)
{
    // The keyboard layer may widen the repainted area, for example to cover a focus mark. The
    // cursor is recomputed because the control under a still pointer may have changed.
    if (!loaded_ || rect.isEmpty())
        return;
    pending_ += rect;
    window_->update(keyboard_.repaintArea(rect));
    keyboard_.areaChanged(rect);
    accessibility::controlsChanged(*window_);
    updateCursor(lastPointer_);
}

void Form::controlDisabled(const PictureControl &control)
{
    // Drops the capture only when the disabled control is the one holding it.
    if (capture_ && &(*capture_->array)[capture_->index] == &control)
        capture_.reset();
}

PictureControl *Form::controlAt(QPointF pos, ControlArray **arrayOut)
{
    // Later controls lie on top of earlier ones.
    for (auto a = arrays_.rbegin(); a != arrays_.rend(); ++a) {
        ControlArray &array = **a;
        // Counts down from count() − 1 to 0, and a count of 0 skips the array. Hidden or disabled
        // controls let the hit fall through to controls beneath them.
        for (std::int16_t i = array.count(); i-- > 0;) {
            PictureControl &control = array[i];
            if (control.visible() && control.enabled() && covers(control.geometry(), pos)) {
                if (arrayOut)
                    *arrayOut = &array;
                return &control;
            }
        }
    }
    return nullptr;
}

void Form::paint(QPainter &painter, const QRect &rect)
{
    // Rescaling first makes the pictures match the device pixels before anything is drawn.
    followScreenScale();
    // An AutoRedraw surface wins over the background picture, which wins over the plain colour.
    if (def_.autoRedraw && !surface_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), surface_.image());
    else if (!background_.isNull())
        drawDevicePixels(painter, rect, QPoint(0, 0), background_);
    else
        painter.fillRect(rect, WindowBackColour);
    // An unloaded form shows only its backdrop.
    if (!loaded_)
        return;
    for (ControlArray *array : arrays_) {
        for (const PictureControl &control : *array) {
            if (!control.visible())
                continue;
            const QRect area = control.geometry() & rect;
            if (area.isEmpty())
                continue;
            // A control without a picture of its own is filled with its back colour, clipped to
            // the painted rectangle.
            if (control.hDC().isNull())
                painter.fillRect(area, QColor::fromRgb(control.backColour()));
            else
                drawDevicePixels(painter, area, control.geometry().topLeft(),
                                 control.hDC().image());
        }
    }
}

void Form::mousePress(const QMouseEvent &event)
{
    // The position is kept even when input is refused, so later cursor updates use the real
    // pointer position.
    lastPointer_ = event.position();
    if (!acceptsInput())
        return;
    const std::int16_t button = buttonBit(event.button());
    if (button == mouse::NoButton)
        return;
    const std::int16_t shift = shiftBits(event.modifiers());
    const QPointF pos = event.position();
    // While a control holds the capture, every further button goes to it in its own coordinates,
    // even outside its bounds.
    if (capture_) {
        const Capture held = *capture_;
        const QPointF local = pos - (*held.array)[held.index].geometry().topLeft();
        controlMouseDown(*held.array, held.index, button, shift, float(local.x()),
                         float(local.y()));
    } else if (!formPressed_) {
        ControlArray *array = nullptr;
        if (PictureControl *control = controlAt(pos, &array)) {
            // The capture is set before the handler runs, so captureHolder already names the
            // control during MouseDown.
            capture_ = Capture{array, control->index()};
            const QPointF local = pos - control->geometry().topLeft();
            controlMouseDown(*array, control->index(), button, shift, float(local.x()),
                             float(local.y()));
        } else {
            formPressed_ = true;
        }
    }
    updateCursor(lastPointer_);
}

void Form::mouseMove(const QMouseEvent &event)
{
    lastPointer_ = event.position();
    if (!acceptsInput())
        return;
    const std::int16_t held = buttonBits(event.buttons());
    const std::int16_t shift = shiftBits(event.modifiers());
    const QPointF pos = event.position();
    // An event with no button held also clears formPressed_, so a lost release cannot keep the
    // form's bare-area press alive.
    if (held == mouse::NoButton) {
        // A release we never saw (taken by another window) ends any capture.
        capture_.reset();
        formPressed_ = false;
    }
    if (capture_) {
        const Capture captured = *capture_;
        const QPointF local = pos - (*captured.array)[captured.index].geometry().topLeft();
        controlMouseMove(*captured.array, captured.index, held, shift, float(local.x()),
                         float(local.y()));
    } else if (formPressed_) {
        // The window holds the capture of a press on its bare part: a drag
        // over a button must not press it.
        Form_MouseMove(held, shift, float(pos.x()), float(pos.y()));
    } else {
        ControlArray *array = nullptr;
        if (PictureControl *control = controlAt(pos, &array)) {
            const QPointF local = pos - control->geometry().topLeft();
            controlMouseMove(*array, control->index(), held, shift, float(local.x()),
                             float(local.y()));
        } else {
            Form_MouseMove(held, shift, float(pos.x()), float(pos.y()));
        }
    }
    updateCursor(lastPointer_);
}

void Form::mouseRelease(const QMouseEvent &event)
{
    lastPointer_ = event.position();
    // Qt reports the buttons still held after this release. For example, with left and right down,
    // releasing left gives held = Right, so the capture stays and MouseUp reports Left.
    const std::int16_t held = buttonBits(event.buttons());
    // While input is refused, capture state is dropped, so a release after a reload does not
    // resume an old press.
    if (!acceptsInput()) {
        capture_.reset();
        formPressed_ = false;
        return;
    }
    const std::int16_t button = buttonBit(event.button());
    const std::int16_t shift = shiftBits(event.modifiers());
    const QPointF pos = event.position();
    if (capture_) {
        const Capture captured = *capture_;
        if (held == mouse::NoButton)
            capture_.reset();
        if (button != mouse::NoButton) {
            const QPointF local = pos - (*captured.array)[captured.index].geometry().topLeft();
            controlMouseUp(*captured.array, captured.index, button, shift, float(local.x()),
                           float(local.y()));
        }
    } else if (formPressed_ && held == mouse::NoButton) {
        formPressed_ = false;
        // A press on the bare form that is released outside the window clicks nothing.
        if (covers(window_->rect(), pos))
            Form_Click();
    }
    updateCursor(lastPointer_);
}

void Form::updateCursor(QPointF pos)
{
    if (!loaded_)
        return;
    const QCursor *cursor = nullptr;
    // The hourglass overrides every control's pointer.
    if (pointer_ == MousePointer::Hourglass) {
        cursor = &runtime_.waitCursor();
    } else {
        // The capturing control decides the cursor even while the pointer is outside it. A Custom
        // pointer without an icon falls back to the arrow.
        const PictureControl *control = captureHolder();
        if (!control)
            control = controlAt(pos, nullptr);
        // The picture drawn for this window's scale, which changes when the
        // window moves to another screen.
        cursor = control && control->mousePointer() == MousePointer::Custom && control->mouseIcon()
                     ? &control->mouseIcon()->forRatio(window_->devicePixelRatio())
                     : &runtime_.arrowCursor();
    }
    // Cursors are compared by address, so an unchanged cursor is not set again on every move.
    if (cursor == cursorKey_)
        return;
    cursorKey_ = cursor;
    window_->setCursor(*cursor);
}

void Form::releaseQtGrab()
{
    // The grab is released only if this window holds it.
    if (QWidget::mouseGrabber() == window_.get())
        window_->releaseMouse();
}

qreal Form::screenScale() const
{
    return window_->devicePixelRatio();
}

QImage Form::blankSurface() const
{
    // The surface is sized in device pixels and tagged with the ratio, so it paints at the
    // client's logical size.
    const QRect device = toDevicePixels(QRect(QPoint(0, 0), defs::ClientSizePx), devicePixelRatio_);
    QImage image(device.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio_);
    image.fill(WindowBackColour);
    return image;
}

void Form::followScreenScale()
{
    const qreal scale = screenScale();
    // An unloaded form picks up the scale on its next load, through load's own call to
    // screenScale.
    if (!loaded_ || scale == devicePixelRatio_)
        return;
    devicePixelRatio_ = scale;
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.rescale();
    if (def_.background)
        background_ = decodePicture(def_.background, devicePixelRatio_);
    if (def_.autoRedraw) {
        surface_.reset(blankSurface());
        // The form redraws into the new blank surface before the whole window is marked for
        // repainting.
        surfaceRescaled();
    }
    pending_ += QRect(QPoint(0, 0), defs::ClientSizePx);
    window_->update();
}

void Form::frameKnown()
{
    const QSize frame = shownFrame();
    // Does nothing while hidden, unframed, or when the real frame equals the one the last fit
    // assumed.
    if (!loaded_ || frame == QSize(0, 0) || frame == fitFrame_)
        return;
    // The window manager framed the window only once it was shown; centre it
    // again now that the outer size is known, as the first fit meant to.
    runtime_.learnFrameExtent(frame);
    // fitFrame_ stays an invalid QSize until FitClientArea has run once, so only a form that was
    // fitted is fitted again.
    if (fitFrame_.isValid())
        FitClientArea();
}

void Form::setPictureText(const QString &name, const QString &description)
{
    pictureName_ = name;
    pictureDescription_ = description;
    accessibility::pictureChanged(*window_);
}

void Form::keyPress(const QKeyEvent &event)
{
    // An open question has the keyboard, whoever sends the keys.
    const QWidget *modal = QApplication::activeModalWidget();
    // When some other window is the active modal one, this form ignores key presses.
    if (acceptsInput() && (!modal || modal == window_.get()))
        keyboard_.keyPress(event.key(), event.modifiers().testFlag(Qt::ShiftModifier),
                           event.isAutoRepeat());
}

void Form::keyRelease(const QKeyEvent &event)
{
    if (acceptsInput())
        keyboard_.keyRelease(event.key());
    else
        keyboard_.forget();
}

void Form::wheel(const QWheelEvent &event)
{
    // Only the vertical wheel delta is passed, unchanged.
    keyboard_.wheel(event.angleDelta().y());
}

void Form::paintFocus(QPainter &painter, const QRect &rect) const
{
    if (loaded_)
        keyboard_.paint(painter, rect);
}

void Form::focusMoved()
{
    accessibility::focusMoved(*window_);
}

} // namespace quilox
