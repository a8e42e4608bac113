#include "display/window_scale.h"

#include <algorithm>
#include <charconv>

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

// The scale an X resource "Xft.dpi" stands for: dots per inch over 96,
// rounded half up. The value is read as a plain decimal ("144", "191.5") in
// whole numbers, so no locale and no floating-point parser is involved (the
// browser build's library has none). Nothing when it is not such a number or
// is not above zero.
std::optional<int64_t> scaleOfDotsPerInch(std::string_view text) {
  constexpr std::size_t kMostWholeDigits = 9;
  constexpr std::size_t kMostFractionDigits = 6;
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto allDigits = [](std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > kMostWholeDigits || fraction.size() > kMostFractionDigits ||
      (point != std::string_view::npos && fraction.empty()) || !allDigits(whole) ||
      !allDigits(fraction)) {
    return std::nullopt;
  }
  // dots = digits / unit, with unit = 10^(fraction digits).
  int64_t digits = 0;
  int64_t unit = 1;
  for (const char c : whole) digits = digits * 10 + (c - '0');
  for (const char c : fraction) {
    digits = digits * 10 + (c - '0');
    unit *= 10;
  }
  if (digits == 0) {
    return std::nullopt;
  }
  // floor(dots / 96 + 1/2) = floor((2 * digits + 96 * unit) / (2 * 96 * unit))
  const int64_t perInch = kUnscaledDotsPerInch * unit;
  return (2 * digits + perInch) / (2 * perInch);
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
    if (const std::optional<int64_t> scale = scaleOfDotsPerInch(trimmed(*xftDpi))) {
      return static_cast<int32_t>(std::clamp<int64_t>(*scale, kUnscaled, kLargestWindowScale));
    }
  }
  return kUnscaled;
}

}  // namespace quillon
