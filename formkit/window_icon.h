#pragma once

#include <QIcon>

namespace quilox {

// Every window's icon: the 32 × 32 16-colour icon, and the full-colour icon
// at the smaller desktop sizes and at those of the primary screen's scale.
QIcon makeWindowIcon();

} // namespace quilox
