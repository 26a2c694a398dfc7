#include "formkit/draw_order.h"

#include "screen_definitions.h"
#include "artwork/drawing.h"

#include <QString>

#include <span>

namespace quilox {

bool isDrawnRatio(qreal ratio)
{
    return ratio != 1 && ratio != defs::ArtworkScale2x;
}

namespace {

bool isButtonPicture(const char *resource)
{
    const QLatin1StringView name(resource);
    for (const auto &buttons : {std::span<const defs::ControlDef>(defs::MenuButtons),
                                std::span<const defs::ControlDef>(defs::ViewerButtons)})
        for (const defs::ControlDef &button : buttons)
            if (button.picture && name == QLatin1StringView(button.picture))
                return true;
    return false;
}

} // namespace

QImage drawEmbeddedPicture(const DrawOrder &order)
{
    if (isButtonPicture(order.resource))
        return artwork::drawRaisedButton(order.resource, order.placePx, order.ratio);
    return artwork::drawPicture(order.resource, order.ratio);
}

} // namespace quilox
