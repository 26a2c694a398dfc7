/*
 * Zoom steps move along ZoomStepsPercent by an index that fits checks against the available area;
 * fitScale gives the full-screen scale.
 */
#include "formkit/presentation.h"

#include <algorithm>
#include <utility>

namespace quilox {

namespace {

bool fits(QSize layout, qreal zoom, QSize frame, QSize available)
{
    // At 150 %, a 600 × 420 layout in an 8 × 30 frame needs 908 × 660.
    const QSizeF framed = QSizeF(layout) * zoom + QSizeF(frame);
    return framed.width() <= available.width() && framed.height() <= available.height();
}

} // namespace

bool Presentation::zoomIn(QSize layout, QSize frame, QSize available)
{
    if (step_ + 1 >= ZoomStepsPercent.size() ||
        !fits(layout, ZoomStepsPercent[step_ + 1] / 100.0, frame, available))
        return false;
    ++step_;
    return true;
}

bool Presentation::fitZoom(QSize layout, QSize frame, QSize available)
{
    const std::size_t before = step_;
    // Step 0 is kept even when 100 % does not fit.
    while (step_ > 0 && !fits(layout, zoom(), frame, available))
        --step_;
    return step_ != before;
}

bool Presentation::zoomOut()
{
    if (step_ == 0)
        return false;
    --step_;
    return true;
}

bool Presentation::resetZoom()
{
    return std::exchange(step_, 0) != 0;
}

qreal Presentation::fitScale(QSizeF layout, QSizeF area)
{
    if (layout.isEmpty() || area.isEmpty())
        return 1;
    // The smaller ratio wins: 600 × 420 in 1920 × 1080 gives min(3.2, 2.571…) ≈ 2.571.
    return std::min(area.width() / layout.width(), area.height() / layout.height());
}

} // namespace quilox
