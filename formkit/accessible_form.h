#pragma once

// What screen readers see of a form, through Qt's accessibility bridge: the
// window, its picture as an image with its words, and its picture buttons as
// push buttons. The buttons are no widgets, so the interfaces are our own.

class QString;

namespace quilox {

class FormWindow;

namespace accessibility {

// Makes Qt ask us for the interface of every FormWindow. Once is enough; more
// calls do nothing.
void install();

// Notifications for screen readers; nothing happens while none listens.
void formShown(FormWindow &window);
// The window became the active one: the focus within it is told again.
void formActivated(FormWindow &window);
void formHidden(FormWindow &window);
// A new picture shows, and takes the focus from any button.
void pictureChanged(FormWindow &window);
void focusMoved(FormWindow &window);
void controlsChanged(FormWindow &window);
// Says the words once, as a notification of the window (full screen came
// or went); nothing for no words.
void announce(FormWindow &window, const QString &words);

} // namespace accessibility

} // namespace quilox
