/*
 * Turns Qt mouse events into the form's handlers. A press on a visible, enabled control captures
 * it, so the control gets that press's moves and release in its own coordinates. A press on the
 * bare window is held by the window and becomes a click, or for a touch a swipe, once every button
 * is up. Each event stores lastPos_ in picture coordinates, and both hit testing and updateCursor
 * read it. A single-shot idle timer, restarted by pointerActive on each move, hides the pointer
 * over a full-screen window while nothing blocks it.
 */
#include "formkit/mouse_input.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <utility>

namespace quilox {

namespace {

// Buttons other than left, right and middle become NoButton, which press ignores and release
// passes to no handler.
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

// Only the three known buttons are collected: left and middle held give 1 | 4 = 5.
std::int16_t buttonBits(Qt::MouseButtons buttons)
{
    std::int16_t bits = mouse::NoButton;
    for (const auto b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons.testFlag(b))
            bits = static_cast<std::int16_t>(bits | buttonBit(b));
    return bits;
}

// Modifiers other than Shift, Control and Alt are dropped.
std::int16_t shiftBits(Qt::KeyboardModifiers modifiers)
{
    std::int16_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= shift::Shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= shift::Ctrl;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= shift::Alt;
    return bits;
}

// The pixels a control or the window covers: w pixels wide ends before x + w.
bool covers(const QRect &rect, QPointF pos)
{
    // Half-open, so neighbours never share a pixel: a rect at x = 10, 20 wide covers x from 10 up
    // to but not including 30.
    return pos.x() >= rect.x() && pos.x() < rect.x() + rect.width() && pos.y() >= rect.y() &&
           pos.y() < rect.y() + rect.height();
}

} // namespace

MouseInput::MouseInput(Host &form) : form_(form)
{
    // Fires once per start, so the pointer hides only after a full interval with no call to
    // pointerActive.
    idle_.setSingleShot(true);
    idle_.setInterval(IdlePointerHideMs);
    idle_.callOnTimeout([this] {
        // Not while a question or the key list is open over the window.
        if (!form_.hidesIdlePointer() || blocked_ || !form_.isLoaded())
            return;
        hidden_ = true;
        updateCursor();
    });
}

void MouseInput::pointerActive()
{
    // hidden_ is cleared before updateCursor runs, so the blank cursor gives way.
    const bool wasHidden = std::exchange(hidden_, false);
    // Once idle pointers no longer hide, the timer stops, so a pending timeout cannot hide the
    // pointer later.
    if (form_.hidesIdlePointer())
        idle_.start();
    else
        idle_.stop();
    if (wasHidden)
        updateCursor();
}

void MouseInput::toControl(ControlEvent event, ButtonRef control, std::int16_t buttons,
                           std::int16_t shift, QPointF pos)
{
    // A control at (100, 50) pressed at picture point (130, 70) hears x = 30, y = 20.
    const QPointF local = pos - control.control().geometry().topLeft();
    const auto x = float(local.x());
    const auto y = float(local.y());
    switch (event) {
    case ControlEvent::Down:
        form_.buttonDown(control, buttons, shift, x, y);
        break;
    case ControlEvent::Move:
        form_.buttonMove(control, buttons, shift, x, y);
        break;
    case ControlEvent::Up:
        form_.buttonUp(control, buttons, shift, x, y);
        break;
    }
}

void MouseInput::press(const QMouseEvent &event)
{
    // Set even when input is refused, so a refused press never counts as the first bare press of a
    // window double click.
    lastPos_ = form_.toPicture(event.position());
    lastPressBare_ = false;
    if (!form_.acceptsInput())
        return;
    const std::int16_t button = buttonBit(event.button());
    if (button == mouse::NoButton)
        return;
    const std::int16_t shift = shiftBits(event.modifiers());
    // While a control holds the capture, every further button goes down on it, even with the
    // pointer outside it.
    if (capture_) {
        toControl(ControlEvent::Down, *capture_, button, shift, lastPos_);
    } else if (!windowPressed_) {
        if (const std::optional<ButtonRef> control = controlAt(lastPos_)) {
            capture_ = control;
            toControl(ControlEvent::Down, *control, button, shift, lastPos_);
        } else {
            windowPressed_ = true;
            lastPressBare_ = true;
            // Only touch records a start point, so a mouse drag never becomes a swipe.
            if (event.deviceType() == QInputDevice::DeviceType::TouchScreen)
                touchStart_ = lastPos_;
        }
    }
    updateCursor();
}

void MouseInput::doubleClick(const QMouseEvent &event)
{
    // Both presses must be bare: lastPressBare_ comes from the first press, and controlAt checks
    // the second.
    if (event.button() == Qt::LeftButton && lastPressBare_ && form_.acceptsInput() && !held() &&
        !controlAt(form_.toPicture(event.position()))) {
        const bool fullScreen = form_.fillsScreen();
        form_.windowDoubleClick();
        // Full screen is compared before and after the handler, because only a change of scale
        // moves buttons under the pointer.
        if (form_.fillsScreen() != fullScreen) {
            holdOnWindow(event);
            return;
        }
    }
    // Any other second press acts as a single press.
    press(event);
}

void MouseInput::holdOnWindow(const QMouseEvent &event)
{
    lastPos_ = form_.toPicture(event.position());
    lastPressBare_ = false;
    if (!form_.acceptsInput())
        return;
    // Sets no touch start and tests no control, so the release gives a click, never a swipe or a
    // button's Up.
    windowPressed_ = true;
    updateCursor();
}

void MouseInput::move(const QMouseEvent &event)
{
    lastPos_ = form_.toPicture(event.position());
    pointerActive();
    if (!form_.acceptsInput())
        return;
    const std::int16_t held = buttonBits(event.buttons());
    const std::int16_t shift = shiftBits(event.modifiers());
    if (held == mouse::NoButton) {
        // A release we never saw (taken by another window) ends any capture.
        releaseCapture();
    }
    // While the window holds the capture of a press on its bare part, a drag
    // over a button must not press it: the moves stay the window's.
    std::optional<ButtonRef> target = capture_;
    // Without a capture or window press, moves go to the control under the pointer as hover moves.
    if (!target && !windowPressed_)
        target = controlAt(lastPos_);
    if (target)
        toControl(ControlEvent::Move, *target, held, shift, lastPos_);
    else
        form_.windowMouseMove(held, shift, float(lastPos_.x()), float(lastPos_.y()));
    updateCursor();
}

void MouseInput::release(const QMouseEvent &event)
{
    lastPos_ = form_.toPicture(event.position());
    const std::int16_t held = buttonBits(event.buttons());
    if (!form_.acceptsInput()) {
        releaseCapture();
        return;
    }
    const std::int16_t button = buttonBit(event.button());
    const std::int16_t shift = shiftBits(event.modifiers());
    // The capture lasts until the last button is up. If left and right are held and left lifts,
    // held is 2, so the capture stays and the control hears Up with button 1.
    if (capture_) {
        const ButtonRef captured = *capture_;
        if (held == mouse::NoButton)
            capture_.reset();
        if (button != mouse::NoButton)
            toControl(ControlEvent::Up, captured, button, shift, lastPos_);
    } else if (windowPressed_ && held == mouse::NoButton) {
        windowPressed_ = false;
        // Read before touchStart_ is reset.
        const std::optional<Swipe> swipe = swipeTo(lastPos_);
        touchStart_.reset();
        if (swipe)
            form_.windowSwipe(*swipe);
        else if (covers(form_.widget().rect(), event.position()))
            form_.windowClick();
    }
    updateCursor();
}

std::optional<Swipe> MouseInput::swipeTo(QPointF end) const
{
    if (!touchStart_)
        return std::nullopt;
    const QPointF moved = end - *touchStart_;
    // A move of (-80, 30) passes because 80 >= 60 and 80 >= 2 * 30, giving RightToLeft. A move of
    // (-80, 45) fails because 80 < 90, so it falls back to a click.
    if (std::abs(moved.x()) < SwipeMinDistancePx ||
        std::abs(moved.x()) < SwipeMinSlope * std::abs(moved.y()))
        return std::nullopt;
    return moved.x() < 0 ? Swipe::RightToLeft : Swipe::LeftToRight;
}

std::optional<ButtonRef> MouseInput::controlAt(QPointF pos) const
{
    // Later controls lie on top of earlier ones.
    const std::vector<ControlArray *> &arrays = form_.controlArrays();
    for (auto a = arrays.rbegin(); a != arrays.rend(); ++a) {
        ControlArray &array = **a;
        // Counts down from count - 1 to 0, and an empty array runs no loop.
        for (std::int16_t i = array.count(); i-- > 0;) {
            const PictureControl &control = array[i];
            if (control.visible() && control.enabled() && covers(control.geometry(), pos))
                return ButtonRef{&array, i};
        }
    }
    return std::nullopt;
}

const PictureControl *MouseInput::captureHolder() const
{
    return capture_ ? &capture_->control() : nullptr;
}

void MouseInput::releaseCapture()
{
    capture_.reset();
    windowPressed_ = false;
    touchStart_.reset();
}

void MouseInput::controlDisabled(const PictureControl &control)
{
    // Only a control's capture ends here, and a window press stays.
    if (captureHolder() == &control)
        capture_.reset();
}

void MouseInput::updateCursor()
{
    if (!form_.isLoaded())
        return;
    const QCursor *cursor = nullptr;
    // Blocked wins over hidden, hidden over the hourglass, and the hourglass over a control's
    // pointer.
    if (blocked_) {
        cursor = &arrowCursor_;
    } else if (hidden_) {
        cursor = &blankCursor_;
    } else if (form_.mousePointer() == MousePointer::Hourglass) {
        cursor = &waitCursor_;
    } else {
        // The capturing control keeps its pointer even after the mouse leaves it.
        const PictureControl *control = captureHolder();
        if (!control)
            if (const std::optional<ButtonRef> under = controlAt(lastPos_))
                control = &under->control();
        // The picture drawn for this window's scale, which changes when the
        // window moves to another screen.
        cursor = control && control->mousePointer() == MousePointer::Custom && control->mouseIcon()
                     ? &control->mouseIcon()->forRatio(form_.widget().devicePixelRatio())
                     : &arrowCursor_;
    }
    // The widget's cursor is set only when a different QCursor object is chosen.
    if (cursor == cursorShown_)
        return;
    cursorShown_ = cursor;
    form_.widget().setCursor(*cursor);
}

void MouseInput::setBlocked(bool blocked)
{
    blocked_ = blocked;
    // The timer is not stopped, but its timeout does nothing while blocked. Unblocking shows the
    // pointer and restarts the wait.
    if (blocked)
        hidden_ = false;
    else
        pointerActive();
    updateCursor();
}

void MouseInput::windowResized()
{
    // A hidden window keeps its last position.
    if (!form_.widget().isVisible())
        return;
    findPointer();
    updateCursor();
}

void MouseInput::findPointer()
{
    lastPos_ = form_.toPicture(form_.widget().mapFromGlobal(QCursor::pos().toPointF()));
}

void MouseInput::unsetCursor()
{
    // Stopping the timer keeps an unloaded form from hiding the pointer. Clearing cursorShown_
    // makes the next updateCursor set a cursor again.
    idle_.stop();
    hidden_ = false;
    form_.widget().unsetCursor();
    cursorShown_ = nullptr;
}

} // namespace quilox
