/*
 * Decides which device pixel ratios need pictures drawn rather than taken from the embedded sets,
 * and draws one order according to its kind.
 */
#include "formkit/draw_order.h"

#include "screen_definitions.h"
#include "artwork/drawing.h"

#include <QString>

namespace quilox {

bool isDrawnRatio(qreal ratio)
{
    return ratio != 1 && ratio != defs::ArtworkScale2x;
}

QImage drawEmbeddedPicture(const DrawOrder &order)
{
    switch (order.kind) {
    case defs::PictureKind::ButtonFace:
        // Only button faces use the place.
        return artwork::drawRaisedButton(order.resource, order.placePx, order.ratio);
    case defs::PictureKind::Artwork:
        break;
    }
    return artwork::drawPicture(order.resource, order.ratio);
}

} // namespace quilox
