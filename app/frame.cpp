/*
 * Keeps the current frame thickness around a wanted client area and centres the result: for
 * example, a 616×459 outer size around 600×420 on a 1920×1080 screen is placed at (652, 310.5).
 */
#include "app/frame.h"

namespace quilox {

FrameFit fitClientArea(QSize outer, QSize client, QSize wantedClient, QSize screen)
{
    const QSize newOuter(outer.width() - client.width() + wantedClient.width(),
                         outer.height() - client.height() + wantedClient.height());
    return {newOuter, QPointF((screen.width() - newOuter.width()) / 2.0,
                              (screen.height() - newOuter.height()) / 2.0)};
}

} // namespace quilox
