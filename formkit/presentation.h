#pragma once

// How the windows present their 600 × 420 layout, for the whole program: on
// which screen, in a window at a zoom step, or full screen, scaled to fit.
// Nothing of it is stored: every run starts windowed at 100 %.

#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QSizeF>

#include <array>
#include <cstddef>
#include <cstdint>

namespace quilox {

// The zoom steps of a window, in per cent of the layout.
inline constexpr std::array ZoomStepsPercent{100, 150, 200, 250, 300};

// What the keys that change the presentation do.
enum class ViewAction : std::int16_t {
    ToggleFullScreen,
    LeaveFullScreen, // only in full screen; elsewhere the key means what it did
    ZoomIn,
    ZoomOut,
    ZoomReset,
    ShowKeys,
};

class Presentation {
public:
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

    // The screen the program shows on, where the next window opens; none
    // before the first window, or once that screen has gone.
    QScreen *screen() const { return screen_; }
    void setScreen(QScreen *screen) { screen_ = screen; }

    int zoomPercent() const { return ZoomStepsPercent[step_]; }
    qreal zoom() const { return zoomPercent() / 100.0; }
    // The next step up, if the layout at that zoom within its frame still
    // fits the screen's available area. Returns whether the zoom changed.
    bool zoomIn(QSize layout, QSize frame, QSize available);
    bool zoomOut();
    bool resetZoom();
    // Steps down, not below 100 %, until the layout at the zoom within its
    // frame fits the available area. Returns whether the zoom changed.
    bool fitZoom(QSize layout, QSize frame, QSize available);

    // The largest uniform scale at which the layout fits the area.
    static qreal fitScale(QSizeF layout, QSizeF area);

private:
    bool fullScreen_ = false;
    std::size_t step_ = 0;
    QPointer<QScreen> screen_;
};

} // namespace quilox
