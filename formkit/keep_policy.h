#pragma once

// Which hidden pictures of a form are kept where pictures are drawn at the
// device size, and a screen's picture is tens of MiB: of one array, the
// picture the surface is drawn from and the one that shows next, drawn
// ahead. Every other picture of the array goes, to be decoded again when it
// shows or is copied; elsewhere every picture stays.

#include <cstdint>

namespace quilox {

class ControlArray;
class PictureControl;

struct KeepPolicy {
    static constexpr std::int16_t None = -1;

    ControlArray *pictures = nullptr;
    // Kept while the surface is drawn from it, through the buffer that
    // shares its pixels; once the surface holds its drawing, None, and the
    // buffer goes too.
    std::int16_t shows = None;
    // Kept, and drawn ahead.
    std::int16_t ahead = None;
    PictureControl *buffer = nullptr;
};

} // namespace quilox
