#pragma once

// Static definition of the four screens: shared window texts, every control
// with its index, picture, size, load position and initial state. The screens
// and the artwork tool both read from here, so layout and artwork cannot drift.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

namespace quilox::defs {

inline constexpr int ClientWidthPx = 600;
inline constexpr int ClientHeightPx = 420;
inline constexpr QSize ClientSizePx{ClientWidthPx, ClientHeightPx};
// Full-window artwork is one row taller than the client area; row 420 never shows.
inline constexpr QSize ArtworkSizePx{600, 421};

inline constexpr QStringView Caption = u"今月のＱＵＩＬＯＸ１";
inline constexpr QStringView ProductName = u"ＱＵＩＬＯＸ１";

inline constexpr const char *IconResource = ":/artwork/icon.xpm";
inline constexpr QSize IconSizePx{32, 32};
inline constexpr int IconColours = 16;
inline constexpr const char *HandCursorResource = ":/artwork/hand.xbm";
inline constexpr const char *HandCursorMaskResource = ":/artwork/hand_mask.xbm";
inline constexpr QSize HandCursorSizePx{32, 32};
inline constexpr QPoint HandCursorHotspotPx{13, 6};
inline constexpr const char *HandCursor2xResource = ":/artwork/hand@2x.xbm";
inline constexpr const char *HandCursorMask2xResource = ":/artwork/hand_mask@2x.xbm";
inline constexpr QSize HandCursor2xSizePx{64, 64};
inline constexpr QPoint HandCursor2xHotspotPx{26, 12};

// The icon in full colour at the sizes a desktop asks for, for the window and the
// icon theme; the 32 × 32 16-colour icon above stays the one at scale 1.
inline constexpr std::array<int, 8> IconPngSizesPx{16, 22, 24, 32, 48, 64, 128, 256};
inline QString iconPngResource(int sizePx)
{
    return QStringLiteral(":/artwork/icon_%1.png").arg(sizePx);
}

// Every picture also exists drawn at twice the pixel size, under the same name with
// "@2x" before the extension.
inline constexpr int ArtworkScale2x = 2;
inline QString resource2x(const char *resource)
{
    QString name = QString::fromLatin1(resource);
    return name.insert(name.lastIndexOf(u'.'), QStringLiteral("@2x"));
}

inline constexpr const char *SplashArtwork = ":/artwork/splash.jpg";
inline constexpr const char *MenuArtwork = ":/artwork/menu.jpg";

inline constexpr const char *CharacterEntryRaised = ":/artwork/entry_character.bmp";
inline constexpr const char *SystemEntryRaised = ":/artwork/entry_system.bmp";
inline constexpr const char *QuitButtonRaised = ":/artwork/button_quit.bmp";
inline constexpr const char *MenuButtonRaised = ":/artwork/button_menu.bmp";
inline constexpr const char *BackButtonRaised = ":/artwork/button_back.bmp";
inline constexpr const char *NextButtonRaised = ":/artwork/button_next.bmp";

inline constexpr int PagesPerSection = 4;

inline constexpr QRgb NoBackColour = 0xff000000;
inline constexpr QRgb Yellow = 0xffffff00;

// What an embedded picture shows, which says how it is drawn at another
// scale: a whole window's artwork, or a button's raised face, drawn for its
// place on the layout.
enum class PictureKind { Artwork, ButtonFace };

struct ControlDef {
    int index;
    const char *picture; // embedded resource, or nullptr for none
    QSize sizePx;        // the picture's size; a control takes its picture's size
    QPoint loadPosPx;    // where the screen places it at load
    bool visibleAtLoad;
    bool handPointer; // buttons show the pointing hand
    QRgb backColour;
    PictureKind pictureKind = PictureKind::Artwork;

    constexpr QRect rect() const { return {loadPosPx, sizePx}; }
};

// Indices of the menu's Picture1 array.
enum class MenuButton { Character = 0, System = 1, Hidden = 2, Quit = 3 };
inline constexpr int MenuButtonCount = 4;
// Indices of the viewers' Picture2 array.
enum class ViewerButton { Menu = 0, Back = 1, Next = 2, Quit = 3 };
inline constexpr int ViewerButtonCount = 4;

constexpr std::int16_t index(MenuButton b)
{
    return static_cast<std::int16_t>(b);
}
constexpr std::int16_t index(ViewerButton b)
{
    return static_cast<std::int16_t>(b);
}

// The sections' entries on the menu's contents panel, one under another in
// the order of the sections' rows: place 0 at the top.
inline constexpr QSize EntrySizePx{200, 50};
inline constexpr int EntryPitchPx = 60;
constexpr QPoint entryPosPx(int place)
{
    return {343, 47 + place * EntryPitchPx};
}

inline constexpr std::array<ControlDef, MenuButtonCount> MenuButtons{{
    {0, CharacterEntryRaised, EntrySizePx, entryPosPx(0), true, true, NoBackColour,
     PictureKind::ButtonFace},
    {1, SystemEntryRaised, EntrySizePx, entryPosPx(1), true, true, NoBackColour,
     PictureKind::ButtonFace},
    {2, nullptr, {185, 41}, {0, 0}, false, true, Yellow},
    {3, QuitButtonRaised, {60, 20}, {531, 391}, true, true, NoBackColour, PictureKind::ButtonFace},
}};

inline constexpr std::array<ControlDef, ViewerButtonCount> ViewerButtons{{
    {0, MenuButtonRaised, {60, 20}, {11, 391}, true, true, NoBackColour, PictureKind::ButtonFace},
    {1, BackButtonRaised, {61, 20}, {236, 391}, true, true, NoBackColour, PictureKind::ButtonFace},
    {2, NextButtonRaised, {60, 20}, {306, 391}, true, true, NoBackColour, PictureKind::ButtonFace},
    {3, QuitButtonRaised, {60, 20}, {531, 391}, true, true, NoBackColour, PictureKind::ButtonFace},
}};

// The viewers' hidden page buffer; it takes the size of whatever page it holds.
inline constexpr ControlDef ViewerPageBuffer{0,     nullptr, ArtworkSizePx, {0, 0},
                                             false, false,   NoBackColour};

constexpr const ControlDef &menuButton(MenuButton b)
{
    return MenuButtons[static_cast<int>(b)];
}
constexpr const ControlDef &viewerButton(ViewerButton b)
{
    return ViewerButtons[static_cast<int>(b)];
}

struct ScreenDef {
    const char *background; // nullptr: no background picture
    bool autoRedraw;        // persistent drawing surface
    bool minimizeBox;
};

inline constexpr ScreenDef SplashScreen{SplashArtwork, false, false};
inline constexpr ScreenDef MenuScreen{MenuArtwork, false, true};
inline constexpr ScreenDef ViewerScreen{nullptr, true, true};

// The sections, in the order of their entries on the menu: a row of Sections each.
enum class Section { Character, System };

struct SectionDef {
    Section section;
    MenuButton entry;        // the menu's entry that opens it
    std::int16_t nextScreen; // the hand-over code its entry writes (not 1, 4 or 99: navigation.h)
    std::array<const char *, PagesPerSection> pages;
    // Its look, for the artwork tool: its name on the entry and over its pages,
    // in Japanese and in Latin letters, and its two colours.
    QStringView title;
    QStringView latinName;
    QRgb accent;
    QRgb pale;
    // The viewer's four hidden pages; page n is index n − 1.
    std::array<ControlDef, PagesPerSection> pageControls = pageControlsOf(pages);

private:
    static constexpr std::array<ControlDef, PagesPerSection>
    pageControlsOf(const std::array<const char *, PagesPerSection> &pictures)
    {
        std::array<ControlDef, PagesPerSection> controls{};
        for (int i = 0; i < PagesPerSection; ++i)
            controls[i] = {i, pictures[i], ArtworkSizePx, {0, 0}, false, false, NoBackColour};
        return controls;
    }
};

inline constexpr std::array<SectionDef, 2> Sections{{
    {Section::Character,
     MenuButton::Character,
     2,
     {":/artwork/character_1.jpg", ":/artwork/character_2.jpg", ":/artwork/character_3.jpg",
      ":/artwork/character_4.jpg"},
     u"キャラクター紹介",
     u"Character",
     0xffd9435a,
     0xfff9dde0},
    {Section::System,
     MenuButton::System,
     3,
     {":/artwork/system_1.jpg", ":/artwork/system_2.jpg", ":/artwork/system_3.jpg",
      ":/artwork/system_4.jpg"},
     u"システム解説",
     u"System",
     0xff16818a,
     0xffd6ecec},
}};
inline constexpr int SectionCount = static_cast<int>(Sections.size());

constexpr const SectionDef &sectionDef(Section s)
{
    return Sections[static_cast<std::size_t>(s)];
}

constexpr bool sectionsInOrder()
{
    for (std::size_t i = 0; i < Sections.size(); ++i)
        if (Sections[i].section != static_cast<Section>(i))
            return false;
    return true;
}
static_assert(sectionsInOrder(), "each section's row sits at its own index");

constexpr bool entriesInOrder()
{
    for (std::size_t i = 0; i < Sections.size(); ++i)
        if (menuButton(Sections[i].entry).loadPosPx != entryPosPx(static_cast<int>(i)))
            return false;
    return true;
}
static_assert(entriesInOrder(), "each section's entry sits at its own place on the menu");

// The number on a section's entry, which is also the key that opens it.
constexpr int entryNumber(Section s)
{
    return static_cast<int>(s) + 1;
}

} // namespace quilox::defs
