#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

class QPainter;

namespace quilox::artwork {

enum class ButtonStyle { Bar, Entry };
enum class ButtonLook { Raised, Pressed, Greyed };
enum class ButtonArrow { None, Left, Right };

struct ButtonArt {
    ButtonStyle style;
    QString label;
    QString subLabel; // entries only
    QString number;   // entries only: the section number in the badge
    QRgb accent;      // entries only: the lettering colour
    ButtonArrow arrow;
    // The button's name in English, for the program's words in languages other
    // than Japanese: an entry's is its Latin lettering (subLabel); a bar's is
    // not drawn.
    QString latinName;
};

// The single drawing of a button face; the raised bitmaps and the pressed faces in
// the backgrounds both come from here, so their lettering cannot drift apart. Its
// rectangles fall on whole device pixels at any scale.
void drawButtonFace(QPainter &painter, const QRect &rect, const ButtonArt &art, ButtonLook look);

// The raised picture of the button at `rect` on the layout, at `scale` device pixels per
// logical pixel. The program shows a button on the device pixels between the rounded ends
// of its rectangle, where the background holds its pressed face: the picture is an image
// of exactly those pixels, its face drawn where the button lies in them, a fraction of a
// pixel off the image's corner at a scale that puts the rectangle between pixels.
QImage raisedButtonPicture(const QRect &rect, const ButtonArt &art, qreal scale);

// The art of the button whose raised picture is the given resource.
const ButtonArt &buttonArtFor(const char *pictureResource);

} // namespace quilox::artwork
