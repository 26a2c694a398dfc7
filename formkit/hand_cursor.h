#pragma once

// The pointing hand over the buttons, built as an ARGB cursor: Qt's Wayland
// plugin can upload only an image with colours, not a bitmap with a mask.

#include <QCursor>
#include <QString>

#include <map>
#include <vector>

namespace quilox {

// A monochrome cursor picture drawn for screens of one device pixel ratio:
// an XBM picture (1 = black) and mask (1 = opaque), the hotspot written into
// the picture in its own pixels.
struct CursorArt {
    QString picture;
    QString mask;
    int scale;
};

// Black where picture and mask are set, white where only the mask is,
// transparent elsewhere; the pixmap carries the art's scale as its ratio.
QCursor argbCursor(const CursorArt &art);
// The same drawn for a device pixel ratio below the art's scale: its picture
// scaled down smoothly to that ratio, the hotspot with it.
QCursor argbCursor(const CursorArt &art, qreal devicePixelRatio);

// The embedded hand pointer at 1× and 2×.
std::vector<CursorArt> defaultHandCursorArt();

// One cursor drawn at several scales; each drawing is made the first time a
// window of its scale asks for it.
class ScaledCursor {
public:
    // Art whose picture is not embedded is left out; the first entry must be.
    explicit ScaledCursor(const std::vector<CursorArt> &arts);

    // The drawing for a window of this device pixel ratio: the art of the
    // smallest scale that covers it, scaled down to the ratio unless it is
    // the art's own; above the largest scale, the largest as it is. The
    // reference stays valid for the object's lifetime, so it can serve as a
    // key.
    const QCursor &forRatio(qreal devicePixelRatio) const;

private:
    std::vector<CursorArt> arts_; // by scale, smallest first
    // Each drawing made so far, by the ratio it was made for.
    mutable std::map<qreal, QCursor> drawn_;
};

} // namespace quilox
