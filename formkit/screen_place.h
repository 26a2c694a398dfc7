#pragma once

// Where a window lies among the monitors, and where a window it owns goes.

class QWidget;

namespace quilox {

// Whether the window's frame has its centre off the monitor the window
// belongs to: left behind by a monitor that went away. Decided from the
// window's own screen, not from the monitor under it: with monitors of
// different scales the desktop's logical plane has gaps, and a window in the
// middle of a move can lie in one.
bool liesOffItsScreen(const QWidget &window);

// Places a window its owner opened with its frame centred over the owner's
// frame. A window not framed yet gets a frame like its owner's, so it is
// placed by its client area.
void centreOverOwner(QWidget &window, const QWidget &owner);

} // namespace quilox
