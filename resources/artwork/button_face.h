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
};

// The single drawing of a button face; the raised bitmaps and the pressed faces in
// the backgrounds both come from here, so their lettering cannot drift apart.
void drawButtonFace(QPainter &painter, const QRect &rect, const ButtonArt &art, ButtonLook look);

// The raised picture of a button: its face drawn at (0, 0) of a button-sized image of
// `scale` device pixels per logical pixel.
QImage raisedButtonPicture(const QRect &rect, const ButtonArt &art, int scale);

// The art of the button whose raised picture is the given resource.
const ButtonArt &buttonArtFor(const char *pictureResource);

} // namespace quilox::artwork
