#pragma once

// The door to the artwork's drawing for a program that draws its pictures at run time, at
// the exact device size of its screen, by the names under which the build embeds them.

#include "artwork_error.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace quilox::artwork {

// Each function draws a whole picture or throws an ArtworkError whose message names, on
// one line, what is missing (a font family, a glyph, room for a label), and returns no
// half-drawn picture. Each may run on any thread, several at once, while a QGuiApplication
// exists. Pictures are RGB32 images of device pixel ratio `scale`, any positive real.

// The full-window picture embedded as `resource` (the splash, the menu or a section's page,
// such as ":/artwork/menu.jpg"): defs::ArtworkSizePx at `scale`, its size rounded.
QImage drawPicture(const char *resource, qreal scale);

// The raised face embedded as `resource` (such as ":/artwork/button_next.bmp") of a button
// at `layoutRect` on the layout: an image of exactly the device pixels the program gives
// the button, those between the rounded ends of its rectangle, over which it covers the
// pressed face drawn into the background there.
QImage drawRaisedButton(const char *resource, const QRect &layoutRect, qreal scale);

// The English name of the button whose raised face is embedded as `resource`, from the
// data its face is drawn from: an entry's Latin lettering ("Character"), a bar's name
// ("Next"). The program's words use it in every language but Japanese.
QString buttonLatinName(const char *resource);

} // namespace quilox::artwork
