#pragma once

// The mouse as the screens' handlers see it: pointer shapes and button bits.

#include <cstdint>

namespace quilox {

enum class MousePointer : std::int16_t { Default = 0, Hourglass = 11, Custom = 99 };

// Mouse button bits as the handlers receive them.
namespace mouse {
inline constexpr std::int16_t NoButton = 0;
inline constexpr std::int16_t Left = 1;
inline constexpr std::int16_t Right = 2;
inline constexpr std::int16_t Middle = 4;
} // namespace mouse

// Which way a finger swept across a touch screen.
enum class Swipe : std::uint8_t { RightToLeft, LeftToRight };

// Shift key bits as the handlers receive them.
namespace shift {
inline constexpr std::int16_t Shift = 1;
inline constexpr std::int16_t Ctrl = 2;
inline constexpr std::int16_t Alt = 4;
} // namespace shift

} // namespace quilox
