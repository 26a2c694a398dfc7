/*
 * Holds the keyboard focus on one of the form's picture buttons and paints its ring. move() steps
 * through the shown, enabled buttons in reading order, wrapping at the ends; areaChanged() moves
 * the focus on when its button stops showing. The ring paints only after keyUsed(), and each
 * change repaints the ring's rectangle.
 */
#include "formkit/focus_chain.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace quilox {

namespace {

// Dark outside, light inside: the ring shows on the light menu page and on
// the dark button bar alike.
const QColor RingOuterColour{0x10, 0x10, 0x10};
const QColor RingInnerColour{0xff, 0xd4, 0x00};

// Grows the button by RingMarginPx on every side: a button at (10,10) of 20 x 20 gives a ring
// rectangle at (7,7) of 26 x 26.
QRect ringRect(const QRect &button)
{
    return button.adjusted(-FocusChain::RingMarginPx, -FocusChain::RingMarginPx,
                           FocusChain::RingMarginPx, FocusChain::RingMarginPx);
}

} // namespace

FocusChain::FocusChain(Host &form) : form_(form)
{}

bool FocusChain::readsBefore(const QRect &a, const QRect &b)
{
    // Buttons share a row only when their tops are exactly equal; tops of 10 and 11 put them in
    // different rows.
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
}

void FocusChain::reset()
{
    // Before a key was used, no ring was painted, so there is nothing to clear.
    if (focus_ && used_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
    focus_.reset();
}

void FocusChain::keyUsed()
{
    // Only the first use can make the ring appear; later ones repaint nothing.
    const bool ringWasShown = ringShown();
    used_ = true;
    if (ringShown() != ringWasShown)
        updateRing();
}

bool FocusChain::ringVisible(ButtonRef button) const
{
    return button.control().visible() || form_.isDown(button);
}

std::optional<ButtonRef> FocusChain::after(const std::vector<ButtonRef> &chain) const
{
    // Needs a focus and a non-empty chain; because it starts from the focused rectangle, the old
    // button need not be in the chain.
    const QRect from = focus_->control().geometry();
    const auto next = std::find_if(chain.begin(), chain.end(), [&](const ButtonRef &b) {
        return readsBefore(from, b.control().geometry());
    });
    return next != chain.end() ? *next : chain.front();
}

void FocusChain::move(bool forward)
{
    std::vector<ButtonRef> chain = form_.buttons();
    std::erase_if(
        chain, [](const ButtonRef &b) { return !b.control().visible() || !b.control().enabled(); });
    if (chain.empty())
        return;
    if (!focus_) {
        setFocus(forward ? chain.front() : chain.back());
        return;
    }
    if (forward) {
        setFocus(after(chain));
        return;
    }
    const QRect from = focus_->control().geometry();
    const auto previous = std::find_if(chain.rbegin(), chain.rend(), [&](const ButtonRef &b) {
        return readsBefore(b.control().geometry(), from);
    });
    // Backwards: the last button reading before the focus, or the chain's back if none does.
    setFocus(previous != chain.rend() ? *previous : chain.back());
}

void FocusChain::setFocus(std::optional<ButtonRef> button)
{
    if (focus_ == button)
        return;
    if (focus_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
    focus_ = button;
    updateRing();
    form_.focusMoved();
}

void FocusChain::updateRing()
{
    if (focus_)
        form_.updateWindow(ringRect(focus_->control().geometry()));
}

void FocusChain::areaChanged(const QRect &rect)
{
    // Only a focused button that is neither shown nor held down, inside the changed area, loses
    // the focus.
    if (!focus_ || ringVisible(*focus_) || !focus_->control().geometry().intersects(rect))
        return;
    // Its button went (the last page has no Next): the focus moves on to
    // the next button that shows.
    std::vector<ButtonRef> chain = form_.buttons();
    std::erase_if(chain, [&](const ButtonRef &b) { return !b.control().visible(); });
    if (!chain.empty())
        setFocus(after(chain));
}

QRect FocusChain::repaintArea(const QRect &rect) const
{
    return used_ ? ringRect(rect) : rect;
}

void FocusChain::paint(QPainter &painter, const QRect &rect) const
{
    if (!ringShown())
        return;
    const QRect ring = ringRect(focus_->control().geometry());
    if (!ring.intersects(rect))
        return;
    painter.save();
    painter.setClipRect(rect);
    // Antialiasing is off, so each band fills whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    // Two rectangles of one pixel each side, drawn as filled bands so that no
    // pen rounding moves them.
    const QRect outer = ring;
    const QRect inner = ring.adjusted(1, 1, -1, -1);
    const QRegion outerBand = QRegion(outer) - QRegion(inner);
    // The outer band is the ring's outermost pixel and the inner band the next one in, leaving the
    // 1 px gap at the button.
    const QRegion innerBand = QRegion(inner) - QRegion(inner.adjusted(1, 1, -1, -1));
    for (const QRect &r : outerBand)
        painter.fillRect(r, RingOuterColour);
    for (const QRect &r : innerBand)
        painter.fillRect(r, RingInnerColour);
    painter.restore();
}

} // namespace quilox
