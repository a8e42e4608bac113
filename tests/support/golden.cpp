/*
 * Compares a rendered image with a stored PNG pixel for pixel, or rewrites that PNG when the
 * update variable equals 1. matchesGolden drives the whole check: it finds the golden file under
 * the test source directory, reads it, compares sizes and then pixels. Most failures write the
 * actual image into the current directory through saveActual, and size or pixel mismatches also
 * write a side-by-side picture through saveMismatch; both helpers return sentences that are
 * appended to the failure message. A full match deletes those two files so that no stale picture
 * remains.
 */
#include "support/golden.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "support/mismatch_image.h"

namespace quillon {
namespace {

// Bytes per pixel: RgbImage buffers are read as packed red, green, blue triples.
constexpr std::size_t kChannels = 3;
// Only this many differing pixels are listed in the message, but every one of them is still
// counted.
constexpr int kReportedPixels = 8;
constexpr std::string_view kUpdateVariable = "QUILLON_UPDATE_GOLDEN";

// The name may contain subfolders, which stay as folders below the golden directory.
std::filesystem::path goldenPath(const std::string& goldenName) {
  return std::filesystem::path(QUILLON_TEST_SOURCE_DIR) / "golden" / goldenName;
}

// Next to the build, flattened so a name with folders stays in one place:
// <name>.actual.png, <name>.mismatch.png.
std::filesystem::path writtenPath(const std::string& goldenName, std::string_view suffix) {
  // Both separators become underscores, so "menus/start.png" turns into "menus_start.png", whose
  // stem gives "menus_start.actual.png" in the current directory.
  std::string flat = goldenName;
  for (char& c : flat) {
    if (c == '/' || c == '\\') c = '_';
  }
  const std::filesystem::path path(flat);
  // stem() drops only the last extension.
  return std::filesystem::current_path() / (path.stem().string() + std::string(suffix));
}

std::filesystem::path actualPath(const std::string& goldenName) {
  return writtenPath(goldenName, ".actual.png");
}

std::filesystem::path mismatchPath(const std::string& goldenName) {
  return writtenPath(goldenName, ".mismatch.png");
}

bool updateRequested() {
  const char* value = std::getenv(std::string(kUpdateVariable).c_str());
  // Only the exact value "1" asks for an update; an unset variable, "0" or "true" all compare the
  // image.
  return value != nullptr && std::string_view(value) == "1";
}

std::string rgbText(const std::vector<uint8_t>& rgb, std::size_t offset) {
  std::ostringstream out;
  // Bytes are widened to int so that they print as numbers rather than as characters.
  out << '(' << static_cast<int>(rgb[offset]) << ", " << static_cast<int>(rgb[offset + 1]) << ", "
      << static_cast<int>(rgb[offset + 2]) << ')';
  return out.str();
}

std::string saveActual(const RgbImage& actual, const std::string& goldenName) {
  const std::filesystem::path path = actualPath(goldenName);
  // Either way a sentence for the failure message comes back; a failed write never changes the
  // assertion's outcome.
  if (writePng(path.string(), actual)) return "actual image written to " + path.string();
  return "could not write the actual image to " + path.string();
}

// The expected and the actual image side by side, with their difference
// when they are the same size.
std::string saveMismatch(const RgbImage& expected, const RgbImage& actual,
                         const std::string& goldenName) {
  const std::filesystem::path path = mismatchPath(goldenName);
  // The byte counts are compared too, since differenceImage returns a blank panel unless they
  // match.
  const bool sameSize = expected.width == actual.width && expected.height == actual.height &&
                        expected.rgb.size() == actual.rgb.size();
  std::vector<RgbImage> panels = {expected, actual};
  if (sameSize) panels.push_back(differenceImage(expected, actual));
  const std::string what = sameSize ? "expected, actual and difference (differing pixels in red)"
                                    : "expected and actual";
  if (writePng(path.string(), sideBySide(panels))) {
    return what + " side by side in " + path.string();
  }
  return "could not write the " + what + " side by side to " + path.string();
}

}  // namespace

::testing::AssertionResult matchesGolden(const RgbImage& actual, const std::string& goldenName) {
  const std::filesystem::path golden = goldenPath(goldenName);
  // In update mode the image is written whatever the golden holds and the assertion passes, so a
  // run made this way checks nothing.
  if (updateRequested()) {
    std::error_code ignored;
    // A missing golden folder is created first; an error there is ignored and shows up as the
    // failed write just below.
    std::filesystem::create_directories(golden.parent_path(), ignored);
    if (!writePng(golden.string(), actual)) {
      return ::testing::AssertionFailure()
             << "could not write golden image " << golden.string() << " (" << actual.width << " x "
             << actual.height << " image)";
    }
    return ::testing::AssertionSuccess() << "golden image " << golden.string() << " rewritten";
  }

  RgbImage expected;
  // Checked before reading, so that a missing file gets the advice to create it rather than a read
  // error.
  if (!std::filesystem::exists(golden)) {
    return ::testing::AssertionFailure()
           << "golden image " << golden.string() << " does not exist; run this test with "
           << kUpdateVariable << "=1 in the environment to create it, then look at the "
           << "picture before trusting it. " << saveActual(actual, goldenName);
  }
  if (!readPng(golden.string(), expected)) {
    return ::testing::AssertionFailure()
           << "golden image " << golden.string() << " could not be read as a PNG file. "
           << saveActual(actual, goldenName);
  }
  // The sizes must agree before the pixel loop, which indexes the expected buffer with offsets
  // taken from the actual one.
  if (expected.width != actual.width || expected.height != actual.height ||
      actual.rgb.size() != expected.rgb.size()) {
    return ::testing::AssertionFailure()
           << "image size differs from " << goldenName << ": expected " << expected.width << " x "
           << expected.height << ", actual " << actual.width << " x " << actual.height << ". "
           << saveActual(actual, goldenName) << "; " << saveMismatch(expected, actual, goldenName);
  }

  std::ostringstream details;
  std::size_t differing = 0;
  const auto width = static_cast<std::size_t>(actual.width);
  // The pixel count comes from the bytes, and x and y come from the index: with width 320, pixel
  // 6410 is at (10, 20), reported in text cell row 3, column 2, because cells are kTextCellSize
  // pixels square and counted from 1.
  const std::size_t pixels = actual.rgb.size() / kChannels;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::size_t offset = i * kChannels;
    if (actual.rgb[offset] == expected.rgb[offset] &&
        actual.rgb[offset + 1] == expected.rgb[offset + 1] &&
        actual.rgb[offset + 2] == expected.rgb[offset + 2]) {
      continue;
    }
    if (differing < kReportedPixels) {
      const auto x = static_cast<int32_t>(i % width);
      const auto y = static_cast<int32_t>(i / width);
      details << "\n  pixel (" << x << ", " << y << ") in text cell row " << y / kTextCellSize + 1
              << ", column " << x / kTextCellSize + 1 << ": expected "
              << rgbText(expected.rgb, offset) << ", actual " << rgbText(actual.rgb, offset);
    }
    ++differing;
  }
  if (differing == 0) {
    // What an earlier mismatch left would only mislead.
    std::error_code ignored;
    std::filesystem::remove(actualPath(goldenName), ignored);
    std::filesystem::remove(mismatchPath(goldenName), ignored);
    return ::testing::AssertionSuccess();
  }
  // The count covers every differing pixel, while the details list at most kReportedPixels of
  // them, in row order.
  return ::testing::AssertionFailure()
         << differing << " of " << pixels << " pixels differ from " << golden.string()
         << "; the first ones:" << details.str() << "\n"
         << saveActual(actual, goldenName) << "; " << saveMismatch(expected, actual, goldenName)
         << "\nIf the change is intended, rerun with " << kUpdateVariable
         << "=1 and look at the new picture";
}

}  // namespace quillon
