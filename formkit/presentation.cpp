#include "formkit/presentation.h"

#include <algorithm>
#include <utility>

namespace quilox {

bool Presentation::zoomIn(QSize layout, QSize frame, QSize available)
{
    if (step_ + 1 >= ZoomStepsPercent.size())
        return false;
    const qreal next = ZoomStepsPercent[step_ + 1] / 100.0;
    const QSizeF framed = QSizeF(layout) * next + QSizeF(frame);
    if (framed.width() > available.width() || framed.height() > available.height())
        return false;
    ++step_;
    return true;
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
    return std::min(area.width() / layout.width(), area.height() / layout.height());
}

} // namespace quilox
