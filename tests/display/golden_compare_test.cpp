// The golden-image comparison itself: a failing comparison has to point at
// the differing pixels and text cells, or nobody can act on it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "display/png_image.h"
#include "support/golden.h"
#include "support/mismatch_image.h"

namespace quillon {
namespace {

constexpr char kGoldenName[] = "console_all_glyphs.png";

bool updatingGoldens() {
  const char* value = std::getenv("QUILLON_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

RgbImage goldenPicture() {
  RgbImage image;
  const std::filesystem::path path =
      std::filesystem::path(QUILLON_TEST_SOURCE_DIR) / "golden" / kGoldenName;
  EXPECT_TRUE(readPng(path.string(), image)) << path;
  return image;
}

// Where pixel (x, y) starts in an image's bytes.
std::size_t offsetOf(const RgbImage& image, int32_t x, int32_t y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
          static_cast<std::size_t>(x)) *
         3;
}

void setRgb(RgbImage& image, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  const std::size_t offset = offsetOf(image, x, y);
  image.rgb[offset] = r;
  image.rgb[offset + 1] = g;
  image.rgb[offset + 2] = b;
}

std::array<uint8_t, 3> rgbAt(const RgbImage& image, int32_t x, int32_t y) {
  const std::size_t offset = offsetOf(image, x, y);
  return {image.rgb[offset], image.rgb[offset + 1], image.rgb[offset + 2]};
}

// The part of `image` at (left, 0), `width` x `height` pixels.
RgbImage crop(const RgbImage& image, int32_t left, int32_t width, int32_t height) {
  RgbImage part{width, height, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      const std::array<uint8_t, 3> rgb = rgbAt(image, x, y);
      part.rgb.insert(part.rgb.end(), rgb.begin(), rgb.end());
    }
  }
  return part;
}

class GoldenCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These cases hand deliberately wrong pictures to the comparison, which
    // in update mode would overwrite the golden file with them.
    if (updatingGoldens()) GTEST_SKIP() << "golden files are being updated";
    // The comparison writes its actual pictures into the current directory;
    // a folder of our own keeps them apart from the real golden tests'.
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("quillon_golden_" + std::string(info->name()) + "_" +
               std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    if (folder_.empty()) return;
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  static std::filesystem::path mismatchFile() {
    return std::filesystem::current_path() / "console_all_glyphs.mismatch.png";
  }

  // The side-by-side picture of a failed comparison, which its message must
  // name; empty when it cannot be read.
  static RgbImage mismatchPictureNamedIn(const ::testing::AssertionResult& result) {
    EXPECT_NE(std::string(result.message()).find(mismatchFile().string()), std::string::npos)
        << result.message();
    RgbImage written;
    EXPECT_TRUE(readPng(mismatchFile().string(), written)) << mismatchFile();
    return written;
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(GoldenCompareTest, IdenticalPictureMatches) {
  EXPECT_TRUE(matchesGolden(goldenPicture(), kGoldenName));
}

TEST_F(GoldenCompareTest, MismatchNamesTheDifferingPixelsTheirCellsAndColours) {
  RgbImage picture = goldenPicture();
  ASSERT_EQ(picture.width, 320);
  const std::array<uint8_t, 3> original = rgbAt(picture, 17, 9);
  setRgb(picture, 17, 9, 1, 2, 3);
  setRgb(picture, 319, 199, 200, 201, 202);
  const ::testing::AssertionResult result = matchesGolden(picture, kGoldenName);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 of 64000 pixels differ"), std::string::npos) << message;
  const std::string first = "pixel (17, 9) in text cell row 2, column 3: expected (" +
                            std::to_string(original[0]) + ", " + std::to_string(original[1]) +
                            ", " + std::to_string(original[2]) + "), actual (1, 2, 3)";
  EXPECT_NE(message.find(first), std::string::npos) << message;
  EXPECT_NE(message.find("pixel (319, 199) in text cell row 25, column 40"), std::string::npos)
      << message;
  const std::filesystem::path actual =
      std::filesystem::current_path() / "console_all_glyphs.actual.png";
  EXPECT_NE(message.find(actual.string()), std::string::npos) << message;
  RgbImage written;
  ASSERT_TRUE(readPng(actual.string(), written));
  EXPECT_EQ(written.rgb, picture.rgb);
}

// Whoever meets a mismatch looks at it before deciding what went wrong: the
// picture named in the message holds the expected screen, the actual one and
// the difference, with exactly the differing pixels marked and their text
// cells tinted, so that a single pixel can be found. A later match takes
// away what the mismatch left.
TEST_F(GoldenCompareTest, MismatchShowsExpectedActualAndDifferenceSideBySide) {
  const RgbImage golden = goldenPicture();
  ASSERT_EQ(golden.width, 320);
  ASSERT_EQ(golden.height, 200);
  RgbImage picture = golden;
  const std::vector<std::pair<int32_t, int32_t>> changed = {{0, 0}, {17, 9}, {319, 199}};
  for (const auto& [x, y] : changed) setRgb(picture, x, y, 1, 2, 3);
  const ::testing::AssertionResult result = matchesGolden(picture, kGoldenName);
  ASSERT_FALSE(result);
  const RgbImage written = mismatchPictureNamedIn(result);
  ASSERT_EQ(written.width, 3 * 320 + 2 * kPanelGap);
  ASSERT_EQ(written.height, 200);
  EXPECT_EQ(crop(written, 0, 320, 200).rgb, golden.rgb);
  EXPECT_EQ(crop(written, 320 + kPanelGap, 320, 200).rgb, picture.rgb);
  const RgbImage difference = crop(written, 2 * (320 + kPanelGap), 320, 200);
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const bool wasChanged =
          std::find(changed.begin(), changed.end(), std::make_pair(x, y)) != changed.end();
      const bool inChangedCell =
          std::any_of(changed.begin(), changed.end(), [&](const std::pair<int32_t, int32_t>& p) {
            return p.first / kTextCellSize == x / kTextCellSize &&
                   p.second / kTextCellSize == y / kTextCellSize;
          });
      const std::array<uint8_t, 3> shown = rgbAt(difference, x, y);
      if (wasChanged) {
        EXPECT_EQ(shown, kDifferingPixel) << x << ", " << y;
        continue;
      }
      // Light grey, red at full in a changed cell: no mark can be mistaken
      // for either.
      const uint8_t red = inChangedCell ? 255 : shown[1];
      EXPECT_TRUE(shown[0] == red && shown[1] == shown[2] && shown[1] >= 191)
          << x << ", " << y << ": " << int{shown[0]} << ", " << int{shown[1]} << ", "
          << int{shown[2]};
    }
  }

  EXPECT_TRUE(matchesGolden(golden, kGoldenName));
  EXPECT_FALSE(std::filesystem::exists(mismatchFile()));
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::current_path() / "console_all_glyphs.actual.png"));
}

// Pictures of different sizes cannot be compared pixel by pixel, but they
// can be seen next to each other.
TEST_F(GoldenCompareTest, SizeMismatchShowsExpectedAndActualSideBySide) {
  const RgbImage small{3, 2, std::vector<uint8_t>(18, 7)};
  const ::testing::AssertionResult result = matchesGolden(small, kGoldenName);
  ASSERT_FALSE(result);
  const RgbImage written = mismatchPictureNamedIn(result);
  ASSERT_EQ(written.width, 320 + kPanelGap + 3);
  ASSERT_EQ(written.height, 200);
  EXPECT_EQ(crop(written, 0, 320, 200).rgb, goldenPicture().rgb);
  EXPECT_EQ(crop(written, 320 + kPanelGap, 3, 2).rgb, small.rgb);
  EXPECT_EQ(rgbAt(written, 320 + kPanelGap, 2), kPanelGapColour);
}

TEST_F(GoldenCompareTest, SizeMismatchIsReported) {
  RgbImage small{3, 2, std::vector<uint8_t>(18, 7)};
  const ::testing::AssertionResult result = matchesGolden(small, kGoldenName);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("expected 320 x 200, actual 3 x 2"),
            std::string::npos)
      << result.message();
}

TEST_F(GoldenCompareTest, MissingGoldenFailsAndSaysHowToCreateIt) {
  RgbImage small{3, 2, std::vector<uint8_t>(18, 7)};
  const ::testing::AssertionResult result = matchesGolden(small, "no_such_picture.png");
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
  EXPECT_NE(message.find("QUILLON_UPDATE_GOLDEN=1"), std::string::npos) << message;
}

}  // namespace
}  // namespace quillon
