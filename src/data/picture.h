#pragma once
// Picture files: their paths and the size a picture's name gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

inline constexpr int32_t kPictureSlot = 3;
inline constexpr int32_t kTransparent = -1;
// A name of this length with this ending gives the picture's size.
inline constexpr std::size_t kSizedNameLength = 12;
inline constexpr std::string_view kSizedNameEnding = ".VIS";

// "sprites\" + name.
std::string picturePath(std::string_view name);
// Size-from-name rule: a 12-character name ending ".VIS" gives its size from
// characters 5-6 and 7-8; otherwise width and height stay as given.
void applySizeFromName(std::string_view name, int32_t& width, int32_t& height);

}  // namespace quillon
