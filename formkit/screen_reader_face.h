#pragma once

#include "formkit/control_array.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAccessibleEvent;

namespace quilox {

class PictureControl;

// What a form shows to screen readers, and the one thing they do on it:
// press a button. The window hands it to the accessibility bridge, which
// sees nothing else of the form.
class ScreenReaderFace {
public:
    virtual bool isLoaded() const = 0;
    // The picture's words: a name, and its text in reading order.
    virtual const QString &pictureName() const = 0;
    virtual const QString &pictureDescription() const = 0;
    // The picture buttons in reading order.
    virtual std::vector<ButtonRef> buttons() const = 0;
    virtual QString buttonName(const PictureControl &button) const = 0;
    // Whether the screen reader's focus is on the picture rather than on a
    // button; otherwise it is on the keyboard's focus.
    virtual bool pictureHasFocus() const = 0;
    virtual std::optional<ButtonRef> focusedButton() const = 0;
    virtual bool isDown(ButtonRef button) const = 0;
    // A rectangle of the picture as it lies in the window.
    virtual QRect pictureToWindow(const QRect &rect) const = 0;
    // The keys that press the button, the first one the accelerator spoken.
    virtual std::vector<int> keysFor(ButtonRef button) const = 0;
    // Clicks the button through the form's one gate; whether it acted.
    virtual bool act(ButtonRef button) = 0;
    // The test seam that sees every accessibility event.
    virtual const std::function<void(QAccessibleEvent &)> &accessibilityObserver() const = 0;

protected:
    ~ScreenReaderFace() = default;
};

} // namespace quilox
