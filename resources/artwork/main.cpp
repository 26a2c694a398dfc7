// Draws every picture of the artwork set into the folder given on the command line.

#include "artwork_error.h"
#include "button_face.h"
#include "cursor_icon.h"
#include "lettering.h"
#include "output.h"
#include "pages.h"

#include <screen_definitions.h>

#include <QDir>
#include <QGuiApplication>
#include <QRect>
#include <QSet>

#include <cstdio>
#include <exception>
#include <span>

namespace {

using namespace quilox;
using namespace quilox::artwork;

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr int Scale1x = 1;

// The file of a picture at the given scale: the 2x file carries "@2x" before the extension.
QString fileAt(const QDir &out, const char *resource, int scale)
{
    return out.filePath(
        fileNameOf(scale == Scale1x ? QString::fromLatin1(resource) : defs::resource2x(resource)));
}

void writeRaisedButtons(const QDir &out, int scale)
{
    QSet<QString> written;
    const auto writeButtonsOf = [&](const auto &buttons) {
        for (const defs::ControlDef &button : buttons) {
            if (button.picture == nullptr)
                continue;
            const QString path = fileAt(out, button.picture, scale);
            if (written.contains(path))
                continue;
            write24BitBmp(raisedButtonPicture(button.rect(), buttonArtFor(button.picture), scale),
                          path);
            written.insert(path);
        }
    };
    writeButtonsOf(defs::MenuButtons);
    writeButtonsOf(defs::ViewerButtons);
}

void writeSet(const QDir &out, int scale)
{
    writeBaselineJpeg(splashArtwork(scale), fileAt(out, defs::SplashArtwork, scale));
    writeBaselineJpeg(menuArtwork(scale), fileAt(out, defs::MenuArtwork, scale));
    writeRaisedButtons(out, scale);
    for (const defs::SectionDef &section : defs::Sections)
        for (int page = 1; page <= defs::PagesPerSection; ++page)
            writeBaselineJpeg(sectionPage(section.section, page, scale),
                              fileAt(out, section.pages.at(static_cast<size_t>(page - 1)), scale));
}

// The order shows in the files: Qt's FreeType engine keeps the sub-pixel offset of the last
// glyph drawn at scale 1 and lays the next glyph outlines of that font off by it (a 64th of
// a pixel at most), so the 1x raised faces are as they are for being drawn after the menu.
// test_drawing draws the set in this order to compare it with the files.
void writeAll(const QDir &out)
{
    writeSet(out, Scale1x);
    writeSet(out, defs::ArtworkScale2x);
    const HandCursorFiles hand = handCursor();
    writeBytes(hand.bitmapXbm, out.filePath(fileNameOf(defs::HandCursorResource)));
    writeBytes(hand.maskXbm, out.filePath(fileNameOf(defs::HandCursorMaskResource)));
    const HandCursorFiles hand2x = handCursor2x();
    writeBytes(hand2x.bitmapXbm, out.filePath(fileNameOf(defs::HandCursor2xResource)));
    writeBytes(hand2x.maskXbm, out.filePath(fileNameOf(defs::HandCursorMask2xResource)));
    writeXpm(windowIcon(), out.filePath(fileNameOf(defs::IconResource)));
    for (const int size : defs::IconPngSizesPx)
        writePng(windowIconAt(size), out.filePath(fileNameOf(defs::iconPngResource(size))));
}

// Each picture's words beside it, for screen readers: "menu.jpg" has "menu.txt".
void writeTexts(const QDir &out)
{
    const auto write = [&](const char *picture, const QString &text) {
        const QString name = fileNameOf(picture);
        writeBytes(text.toUtf8(), out.filePath(name.left(name.lastIndexOf(u'.')) + ".txt"));
    };
    write(defs::SplashArtwork, splashText());
    write(defs::MenuArtwork, menuText());
    for (const defs::SectionDef &section : defs::Sections)
        for (int page = 1; page <= defs::PagesPerSection; ++page)
            write(section.pages.at(static_cast<size_t>(page - 1)),
                  sectionPageText(section.section, page));
    for (const auto &buttons : {std::span<const defs::ControlDef>(defs::MenuButtons),
                                std::span<const defs::ControlDef>(defs::ViewerButtons)})
        for (const defs::ControlDef &button : buttons)
            if (button.picture != nullptr)
                write(button.picture, buttonArtFor(button.picture).label);
}

} // namespace

int main(int argc, char *argv[])
{
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quilox_artwork_tool <output folder>\n");
        return ExitUsage;
    }
    try {
        requireJapaneseFonts();
        const QDir out(args.at(1));
        if (!out.exists())
            throw ArtworkError("output folder " + args.at(1).toStdString() + " does not exist");
        writeAll(out);
        writeTexts(out);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quilox_artwork_tool: %s\n", e.what());
        return ExitFailure;
    }
    return 0;
}
