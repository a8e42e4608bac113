#include "display/window_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillon {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A whole decimal number and nothing else; nothing when it is not one or does
// not fit.
std::optional<int64_t> wholeNumber(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '+') {
    return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> parseWindowScale(std::string_view text) {
  const std::optional<int64_t> value = wholeNumber(text);
  if (!value || *value < kUnscaled || *value > kLargestWindowScale) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

int32_t desktopWindowScale(std::optional<std::string_view> gdkScale,
                           std::optional<std::string_view> xftDpi) {
  if (gdkScale) {
    if (const std::optional<int64_t> value = wholeNumber(trimmed(*gdkScale));
        value && *value >= kUnscaled) {
      return static_cast<int32_t>(std::min<int64_t>(*value, kLargestWindowScale));
    }
  }
  if (xftDpi) {
    // from_chars reads the C locale's numbers whatever the user's locale.
    const std::string_view text = trimmed(*xftDpi);
    double dpi = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(dpi) &&
        dpi > 0.0) {
      const double scale = std::floor(dpi / kUnscaledDotsPerInch + 0.5);
      return static_cast<int32_t>(std::clamp(scale, static_cast<double>(kUnscaled),
                                             static_cast<double>(kLargestWindowScale)));
    }
  }
  return kUnscaled;
}

}  // namespace quillon
