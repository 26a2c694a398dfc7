#pragma once

// What our words call a thing the pictures show: in Japanese, the lettering
// drawn on it; in every other language, the English name the artwork carries
// for it (the entries' Latin lettering, "Character"; the bars' names, "Next"),
// from the same data the artwork is drawn from. The language is the default
// locale's, which the program sets to the language of its words at start-up.

#include <QString>

namespace quilox {

// The name of the button whose raised face is `picture`.
QString drawnButtonName(const char *picture);

} // namespace quilox
