#pragma once
// How many screen pixels a page pixel covers in each direction in the window:
// given on the command line, or taken from the desktop's own settings, so
// that the window is not a stamp on a high-density screen.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

// The scale of a desktop that says nothing: the window is the page's size.
inline constexpr int32_t kUnscaled = 1;
// 16 x 320 by 16 x 200 covers a 5K screen; larger windows only cost memory.
inline constexpr int32_t kLargestWindowScale = 16;
// The X resources' Xft.dpi that stands for 100 %.
inline constexpr int64_t kUnscaledDotsPerInch = 96;

// A scale as written on the command line: a whole decimal number from 1 to
// kLargestWindowScale, digits only; nothing for anything else.
std::optional<int32_t> parseWindowScale(std::string_view text);

// The desktop's whole scale factor: GDK_SCALE when it holds a whole number of
// at least 1 (GTK's window scale, which desktops set for a scaled session);
// else Xft.dpi from the X resources divided by 96 and rounded to the nearest
// whole number, halves up (144, 150 %, gives 2); else 1. Capped at
// kLargestWindowScale.
int32_t desktopWindowScale(std::optional<std::string_view> gdkScale,
                           std::optional<std::string_view> xftDpi);

}  // namespace quillon
