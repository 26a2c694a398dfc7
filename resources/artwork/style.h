/*
 * Declares the shared colour constants and font sizes in pixels that the artwork drawing code
 * takes from one place. Coral and Teal, and their pale forms, are read at compile time from the
 * section rows in screen_definitions.h, so pages and menu entries share each section's colours.
 * colour() turns any of these constants into a QColor for painting.
 */
#pragma once

// One palette and one typographic scale for the whole artwork set.

#include <screen_definitions.h>

#include <QColor>
#include <QRgb>

namespace quilox::artwork::style {

inline constexpr QRgb Paper = 0xfffbf6ec;
inline constexpr QRgb PaperShade = 0xffefe5d2;
inline constexpr QRgb Ink = 0xff1e2a44;
inline constexpr QRgb InkSoft = 0xff525d76;
inline constexpr QRgb InkFaint = 0xff9aa1b2;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb Black = 0xff000000;

inline constexpr QRgb OrangeDark = 0xffc4520b;
inline constexpr QRgb OrangeDarkEdgeLight = 0xffe98a3d;
inline constexpr QRgb OrangeDarkEdgeShadow = 0xff7e3204;
inline constexpr QRgb OrangeLight = 0xffffc685;
inline constexpr QRgb OrangeLightEdgeLight = 0xffffe6c6;
inline constexpr QRgb OrangeLightEdgeShadow = 0xffd9934a;
inline constexpr QRgb Sun = 0xffffd449;
inline constexpr QRgb Flame = 0xfff07b1d;

inline constexpr QRgb GreyFace = 0xffd2d2d0;
inline constexpr QRgb GreyLettering = 0xff7b7b7a;
inline constexpr QRgb GreyEdgeLight = 0xffebebea;
inline constexpr QRgb GreyEdgeShadow = 0xffa3a3a1;

// The two sections' colours, which the rest of the artwork borrows.
inline constexpr QRgb Coral = defs::sectionDef(defs::Section::Character).accent;
// sectionDef indexes Sections by the enum's value, and the static_assert on sectionsInOrder
// guarantees that Character's row is at index 0 and System's at index 1.
inline constexpr QRgb CoralPale = defs::sectionDef(defs::Section::Character).pale;
inline constexpr QRgb Teal = defs::sectionDef(defs::Section::System).accent;
inline constexpr QRgb TealPale = defs::sectionDef(defs::Section::System).pale;
inline constexpr QRgb Plum = 0xff6b4a9a;
inline constexpr QRgb Leaf = 0xff5b9a4a;
inline constexpr QRgb Sky = 0xff8fc6e8;

inline constexpr QRgb BevelLight = 0xffffffff;
inline constexpr QRgb BevelMid = 0xffc9cdd6;
inline constexpr QRgb BevelShadow = 0xff6f7891;

// fromRgba reads the top byte as alpha, and every constant in this palette has a top byte of ff,
// so each one paints fully opaque.
inline QColor colour(QRgb rgb)
{
    return QColor::fromRgba(rgb);
}

// Type scale in pixels.
inline constexpr int DisplayPx = 78;
inline constexpr int TitlePx = 38;
inline constexpr int HeadlinePx = 26;
inline constexpr int SubheadPx = 15;
inline constexpr int BodyPx = 12;
inline constexpr int CaptionPx = 10;
inline constexpr int ButtonPx = 11;
inline constexpr int EntryPx = 17;

} // namespace quilox::artwork::style
