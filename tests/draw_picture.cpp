// Writes the artwork library's drawing of an embedded picture at a scale to a
// PNG, for the end-to-end tests to compare the screen with.
//
//   quilox_draw_picture [--screen] RESOURCE SCALE OUT.png
//
// RESOURCE is the name the picture is embedded under (":/artwork/menu.jpg",
// or just "menu.jpg"); SCALE is device pixels per layout pixel, a number or a
// fraction such as 1080/420, computed as the program computes full screen's.
// With --screen the output is what the program shows once settled: the client
// area's device pixels, with the raised faces of the screen's buttons drawn
// on their places (the menu's entries and Quit; a page's Menu, Back unless
// page 1, Next unless page 4, and Quit). Run it with QT_QPA_PLATFORM=offscreen.
// A drawing that cannot be made (a font missing) prints its one line and
// exits with status 1; wrong arguments exit with status 2.

#include "artwork/drawing.h"
#include "screen_definitions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

using namespace quilox;

namespace {

constexpr int UsageStatus = 2;
constexpr int DrawingFailedStatus = 1;

int usage(const char *why)
{
    std::fprintf(stderr,
                 "quilox_draw_picture: %s\n"
                 "usage: quilox_draw_picture [--screen] RESOURCE SCALE OUT.png\n",
                 why);
    return UsageStatus;
}

// "2.5" or "1080/420", the fraction divided as doubles.
std::optional<qreal> parseScale(const QString &text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() > 2)
        return std::nullopt;
    bool ok = false;
    qreal scale = parts[0].toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (parts.size() == 2) {
        const qreal den = parts[1].toDouble(&ok);
        if (!ok || den == 0)
            return std::nullopt;
        scale /= den;
    }
    if (!std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    return scale;
}

// The name as the definitions hold it, so that the drawing finds it.
const char *embeddedName(const QString &given)
{
    const QString name = given.startsWith(u":/") ? given : QStringLiteral(":/artwork/") + given;
    std::vector<const char *> known{defs::SplashArtwork, defs::MenuArtwork};
    for (const defs::SectionDef &section : defs::Sections)
        known.insert(known.end(), section.pages.begin(), section.pages.end());
    for (const char *resource : known)
        if (name == QLatin1StringView(resource))
            return resource;
    return nullptr;
}

// The buttons that show on the screen of a full-window picture, as the
// program shows them once a screen has settled.
std::vector<defs::ControlDef> buttonsShownOn(const char *resource)
{
    std::vector<defs::ControlDef> shown;
    if (std::strcmp(resource, defs::MenuArtwork) == 0) {
        for (const defs::ControlDef &button : defs::MenuButtons)
            if (button.visibleAtLoad && button.picture)
                shown.push_back(button);
        return shown;
    }
    for (const defs::SectionDef &section : defs::Sections)
        for (int page = 1; page <= defs::PagesPerSection; ++page) {
            if (std::strcmp(resource, section.pages.at(static_cast<size_t>(page - 1))) != 0)
                continue;
            for (const defs::ControlDef &button : defs::ViewerButtons) {
                const bool hidden =
                    (button.index == defs::index(defs::ViewerButton::Back) && page == 1) ||
                    (button.index == defs::index(defs::ViewerButton::Next) &&
                     page == defs::PagesPerSection);
                if (!hidden)
                    shown.push_back(button);
            }
        }
    return shown;
}

int deviceEdge(int logical, qreal scale)
{
    return qRound(logical * scale);
}

QImage screenAt(const char *resource, qreal scale)
{
    QImage picture = artwork::drawPicture(resource, scale);
    picture.setDevicePixelRatio(1);
    QPainter painter(&picture);
    for (const defs::ControlDef &button : buttonsShownOn(resource)) {
        QImage face = artwork::drawRaisedButton(button.picture, button.rect(), scale);
        face.setDevicePixelRatio(1);
        painter.drawImage(QPoint(deviceEdge(button.loadPosPx.x(), scale),
                                 deviceEdge(button.loadPosPx.y(), scale)),
                          face);
    }
    painter.end();
    return picture.copy(0, 0, deviceEdge(defs::ClientWidthPx, scale),
                        deviceEdge(defs::ClientHeightPx, scale));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    const bool screen = args.removeAll(QStringLiteral("--screen")) > 0;
    if (args.size() != 3)
        return usage("three arguments needed");
    const char *resource = embeddedName(args[0]);
    if (!resource)
        return usage("not the name of an embedded full-window picture");
    const std::optional<qreal> scale = parseScale(args[1]);
    if (!scale)
        return usage("the scale is not a positive number or fraction");
    QImage image;
    try {
        if (screen) {
            image = screenAt(resource, *scale);
        } else {
            image = artwork::drawPicture(resource, *scale);
            image.setDevicePixelRatio(1);
        }
    } catch (const artwork::ArtworkError &e) {
        std::fprintf(stderr, "quilox_draw_picture: %s\n", e.what());
        return DrawingFailedStatus;
    }
    if (!image.save(args[2], "PNG")) {
        std::fprintf(stderr, "quilox_draw_picture: cannot write %s\n", qPrintable(args[2]));
        return DrawingFailedStatus;
    }
    return 0;
}
