#include "formkit/keyboard.h"

#include "formkit/form.h"
#include "formkit/form_window.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace quilox {

namespace {

// Dark outside, light inside: the ring shows on the light menu page and on
// the dark button bar alike.
const QColor RingOuterColour{0x10, 0x10, 0x10};
const QColor RingInnerColour{0xff, 0xd4, 0x00};

QRect ringRect(const QRect &button)
{
    return button.adjusted(-Keyboard::RingMarginPx, -Keyboard::RingMarginPx, Keyboard::RingMarginPx,
                           Keyboard::RingMarginPx);
}

bool readsBefore(const QRect &a, const QRect &b)
{
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
}

constexpr std::array CommonBindings{
    KeyBinding{Qt::Key_Tab, KeyDoes::FocusNext},
    KeyBinding{Qt::Key_Backtab, KeyDoes::FocusPrevious},
    KeyBinding{Qt::Key_Return, KeyDoes::PressFocused},
    KeyBinding{Qt::Key_Enter, KeyDoes::PressFocused},
};

} // namespace

Keyboard::Keyboard(Form &form) : form_(form)
{}

std::span<const KeyBinding> Keyboard::commonBindings()
{
    return CommonBindings;
}

void Keyboard::reset()
{
    if (focus_ && used_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
    focus_.reset();
    held_.reset();
    heldKey_ = 0;
    wheelDelta_ = 0;
}

std::vector<ButtonRef> Keyboard::buttons() const
{
    std::vector<ButtonRef> found;
    if (!form_.isLoaded())
        return found;
    for (ControlArray *array : form_.controlArrays())
        for (std::int16_t i = 0; i < array->count(); ++i) {
            const PictureControl &control = (*array)[i];
            if (control.mousePointer() == MousePointer::Custom && !control.picture().isNull())
                found.push_back({array, i});
        }
    std::stable_sort(found.begin(), found.end(), [](const ButtonRef &a, const ButtonRef &b) {
        return readsBefore(a.control().geometry(), b.control().geometry());
    });
    return found;
}

std::vector<int> Keyboard::keysFor(ButtonRef button) const
{
    std::vector<int> keys;
    for (const KeyBinding &row : form_.keyBindings())
        if (row.does == KeyDoes::Press && form_.keyButton(row.index) == button)
            keys.push_back(row.key);
    return keys;
}

bool Keyboard::pressable(ButtonRef button) const
{
    const PictureControl &control = button.control();
    return form_.takesKeys() && !held_ && !form_.mouse().held() && control.visible() &&
           control.enabled();
}

bool Keyboard::ringVisible(ButtonRef button) const
{
    if (button.control().visible() || held_ == button)
        return true;
    const PictureControl *captured = form_.captureHolder();
    return captured == &button.control();
}

void Keyboard::keyPress(int key, quint32 physicalKey)
{
    const bool ringWasShown = ringShown();
    used_ = true;
    if (ringShown() != ringWasShown)
        updateRing();
    if (held_) {
        if (key == Qt::Key_Escape)
            cancelHold();
        return;
    }
    if (form_.mouse().held())
        return;
    for (const std::span<const KeyBinding> table : {form_.keyBindings(), commonBindings()})
        for (const KeyBinding &row : table)
            if (row.key == key && apply(row, physicalKey))
                return;
}

bool Keyboard::apply(const KeyBinding &row, quint32 physicalKey)
{
    switch (row.does) {
    case KeyDoes::Press:
        if (const std::optional<ButtonRef> button = form_.keyButton(row.index);
            button && pressable(*button))
            press(*button, physicalKey);
        return true;
    case KeyDoes::PressFocused:
        if (!ringShown())
            return false;
        if (pressable(*focus_))
            press(*focus_, physicalKey);
        return true;
    case KeyDoes::FocusNext:
    case KeyDoes::FocusPrevious:
        moveFocus(row.does == KeyDoes::FocusNext);
        return true;
    case KeyDoes::Act:
        form_.runKeyAction(row.index);
        return true;
    }
    return true;
}

void Keyboard::keyRelease(quint32 physicalKey)
{
    if (!held_ || physicalKey != heldKey_)
        return;
    if (!form_.takesKeys()) {
        cancelHold();
        return;
    }
    const ButtonRef button = *held_;
    held_.reset();
    heldKey_ = 0;
    const QRect rect = button.control().geometry();
    form_.controlUp(button, mouse::Left, 0, float(rect.width()) / 2, float(rect.height()) / 2);
}

void Keyboard::forget()
{
    held_.reset();
    heldKey_ = 0;
}

void Keyboard::wheel(int angleDeltaY)
{
    if (!form_.takesKeys())
        return;
    wheelDelta_ += angleDeltaY;
    const auto generation = form_.loadGeneration();
    while (std::abs(wheelDelta_) >= WheelNotch && generation == form_.loadGeneration()) {
        // Qt's positive delta is the wheel turned away from the user: up.
        const bool down = wheelDelta_ < 0;
        wheelDelta_ += down ? WheelNotch : -WheelNotch;
        if (const std::optional<ButtonRef> button = form_.wheelButton(down))
            click(*button);
    }
}

bool Keyboard::click(ButtonRef button)
{
    if (!pressable(button))
        return false;
    const QRect rect = button.control().geometry();
    const float x = float(rect.width()) / 2;
    const float y = float(rect.height()) / 2;
    form_.controlMouseDown(*button.array, button.index, mouse::Left, 0, x, y);
    form_.controlUp(button, mouse::Left, 0, x, y);
    return true;
}

void Keyboard::press(ButtonRef button, quint32 physicalKey)
{
    held_ = button;
    heldKey_ = physicalKey;
    const QRect rect = button.control().geometry();
    form_.controlMouseDown(*button.array, button.index, mouse::Left, 0, float(rect.width()) / 2,
                           float(rect.height()) / 2);
}

// As a drag off the button: it comes up, and the release is no click.
void Keyboard::cancelHold()
{
    const ButtonRef button = *held_;
    held_.reset();
    heldKey_ = 0;
    form_.controlMouseMove(*button.array, button.index, mouse::Left, 0, -1, -1);
    form_.controlMouseUp(*button.array, button.index, mouse::Left, 0, -1, -1);
}

void Keyboard::moveFocus(bool forward)
{
    std::vector<ButtonRef> chain = buttons();
    std::erase_if(
        chain, [](const ButtonRef &b) { return !b.control().visible() || !b.control().enabled(); });
    if (chain.empty())
        return;
    if (!focus_) {
        setFocus(forward ? chain.front() : chain.back());
        return;
    }
    // From where the focus stands in reading order, even if its button went.
    const QRect from = focus_->control().geometry();
    if (forward) {
        const auto next = std::find_if(chain.begin(), chain.end(), [&](const ButtonRef &b) {
            return readsBefore(from, b.control().geometry());
        });
        setFocus(next != chain.end() ? *next : chain.front());
    } else {
        const auto previous = std::find_if(chain.rbegin(), chain.rend(), [&](const ButtonRef &b) {
            return readsBefore(b.control().geometry(), from);
        });
        setFocus(previous != chain.rend() ? *previous : chain.back());
    }
}

void Keyboard::setFocus(std::optional<ButtonRef> button)
{
    if (focus_ == button)
        return;
    if (focus_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
    focus_ = button;
    updateRing();
    form_.focusMoved();
}

void Keyboard::updateRing()
{
    if (focus_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
}

void Keyboard::areaChanged(const QRect &rect)
{
    if (!focus_ || ringVisible(*focus_) || !focus_->control().geometry().intersects(rect))
        return;
    // Its button went (the last page has no Next): the focus moves on to
    // the next button that shows.
    std::vector<ButtonRef> chain = buttons();
    std::erase_if(chain, [&](const ButtonRef &b) { return !b.control().visible(); });
    if (chain.empty())
        return;
    const QRect from = focus_->control().geometry();
    const auto next = std::find_if(chain.begin(), chain.end(), [&](const ButtonRef &b) {
        return readsBefore(from, b.control().geometry());
    });
    setFocus(next != chain.end() ? *next : chain.front());
}

QRect Keyboard::repaintArea(const QRect &rect) const
{
    return used_ ? ringRect(rect) : rect;
}

void Keyboard::paint(QPainter &painter, const QRect &rect) const
{
    if (!ringShown())
        return;
    const QRect ring = ringRect(focus_->control().geometry());
    if (!ring.intersects(rect))
        return;
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    // Two rectangles of one pixel each side, drawn as filled bands so that no
    // pen rounding moves them.
    const QRect outer = ring;
    const QRect inner = ring.adjusted(1, 1, -1, -1);
    const QRegion outerBand = QRegion(outer) - QRegion(inner);
    const QRegion innerBand = QRegion(inner) - QRegion(inner.adjusted(1, 1, -1, -1));
    for (const QRect &r : outerBand)
        painter.fillRect(r, RingOuterColour);
    for (const QRect &r : innerBand)
        painter.fillRect(r, RingInnerColour);
    painter.restore();
}

} // namespace quilox
