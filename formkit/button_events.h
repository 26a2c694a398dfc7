#pragma once

#include "formkit/control_array.h"

#include <cstdint>

namespace quilox {

// What the mouse and the keys both become on a picture button: a press, a
// move and a release, in the control's own coordinates. The release may
// run an action that yields.
class ButtonEvents {
public:
    virtual void buttonDown(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                            float Y) = 0;
    virtual void buttonMove(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                            float Y) = 0;
    virtual void buttonUp(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                          float Y) = 0;

protected:
    ~ButtonEvents() = default;
};

} // namespace quilox
