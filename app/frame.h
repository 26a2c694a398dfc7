#pragma once

#include <QPointF>
#include <QSize>

namespace quilox {

struct FrameFit {
    QSize outer;     // new outer size, frame included
    QPointF topLeft; // where the frame's top-left corner goes
};

// Outer size = frame + wanted client; position = (screen − outer) / 2, kept
// as it is even when negative (a screen smaller than the window).
FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, QSize screen);

} // namespace quilox
