// Pages and presented images as RGB pictures and PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "display/framebuffer.h"
#include "display/front_end.h"
#include "display/headless_front_end.h"
#include "display/page_drawing.h"
#include "display/palette.h"
#include "display/png_image.h"
#include "display_fixture.h"

namespace quillon {
namespace {

// Gives each test a folder of its own under gtest's temporary directory and removes it with
// everything in it afterwards.
class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random suffix keeps repeated runs of the same test from sharing a folder.
    folder_ =
        std::filesystem::path(::testing::TempDir()) /
        ("quillon_png_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during TearDown.
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

// A 3 x 2 picture with a different colour in every pixel and channel.
RgbImage threeByTwo() {
  // 3 pixels wide by 2 high at 3 bytes each gives 18 bytes, stored row by row as red, green, blue.
  return RgbImage{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 128, 129, 130, 250, 251, 252}};
}

TEST_F(PngFileTest, WrittenPictureReadsBackUnchanged) {
  const RgbImage image = threeByTwo();
  ASSERT_TRUE(writePng(path("a.png"), image));
  RgbImage back;
  ASSERT_TRUE(readPng(path("a.png"), back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgb, image.rgb);
}

// One PNG layout written by libpng itself, to check that readPng converts it to 8-bit RGB.
struct ForeignFormat {
  const char* name;
  png_uint_32 format;
  std::vector<uint8_t> pixels;    // 2 x 1 pixels in `format`
  std::vector<uint8_t> colormap;  // RGB entries for colour-mapped files
  std::vector<uint8_t> expected;  // the 2 x 1 RGB result
};

// Gray values repeat across all three channels. The palette pixels 1 and 0 pick the entries (170,
// 0, 0) and (9, 8, 7), in that order.
const std::vector<ForeignFormat> kForeignFormats = {
    {"Gray", PNG_FORMAT_GRAY, {0, 200}, {}, {0, 0, 0, 200, 200, 200}},
    {"OpaqueRgba",
     PNG_FORMAT_RGBA,
     {10, 20, 30, 255, 40, 50, 60, 255},
     {},
     {10, 20, 30, 40, 50, 60}},
    // Transparent pixels come out black.
    {"TransparentRgba",
     PNG_FORMAT_RGBA,
     {10, 20, 30, 0, 40, 50, 60, 255},
     {},
     {0, 0, 0, 40, 50, 60}},
    {"Palette", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {9, 8, 7, 170, 0, 0}, {170, 0, 0, 9, 8, 7}},
};

class PngForeignFormatTest : public PngFileTest,
                             public ::testing::WithParamInterface<ForeignFormat> {};

TEST_P(PngForeignFormatTest, ReadsAsEightBitRgb) {
  const ForeignFormat& c = GetParam();
  // The simplified libpng API needs a zeroed png_image with its version set before writing.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 1;
  png.format = c.format;
  // The count is in entries, not bytes: 6 colour-map bytes give 2 entries, and an empty map gives
  // 0.
  png.colormap_entries = static_cast<png_uint_32>(c.colormap.size() / 3);
  // A row stride of 0 lets libpng derive it from the width and format; a zero return means
  // failure, with the reason in png.message.
  ASSERT_NE(png_image_write_to_file(&png, path("f.png").c_str(), 0, c.pixels.data(), 0,
                                    c.colormap.empty() ? nullptr : c.colormap.data()),
            0)
      << png.message;
  RgbImage image;
  ASSERT_TRUE(readPng(path("f.png"), image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.rgb, c.expected);
}

// Names each instance after its case, such as
// Formats/PngForeignFormatTest.ReadsAsEightBitRgb/Gray.
INSTANTIATE_TEST_SUITE_P(Formats, PngForeignFormatTest, ::testing::ValuesIn(kForeignFormats),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PngFileTest, ReadRefusesMissingAndDamagedFilesAndKeepsTheImage) {
  ASSERT_TRUE(writePng(path("good.png"), threeByTwo()));
  std::ifstream in(path("good.png"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(path("text.png"), std::ios::binary) << "not a picture\n";
  // cut.png holds the first half of a valid file, and missing.png is never created.
  std::ofstream(path("cut.png"), std::ios::binary) << whole.substr(0, whole.size() / 2);

  for (const char* name : {"missing.png", "text.png", "cut.png"}) {
    RgbImage image = threeByTwo();
    EXPECT_FALSE(readPng(path(name), image)) << name;
    // A failed read must leave the caller's image as it was.
    EXPECT_EQ(image.rgb, threeByTwo().rgb) << name;
  }
}

TEST_F(PngFileTest, WriteRefusesMalformedImages) {
  // Zero width, negative height, and 17 or 19 bytes where 3 x 2 x 3 = 18 are needed.
  const std::vector<RgbImage> malformed = {
      RgbImage{0, 2, {}},
      RgbImage{3, -2, std::vector<uint8_t>(18)},
      RgbImage{3, 2, std::vector<uint8_t>(17)},
      RgbImage{3, 2, std::vector<uint8_t>(19)},
  };
  for (const RgbImage& image : malformed) {
    EXPECT_FALSE(writePng(path("bad.png"), image)) << image.width << " x " << image.height;
  }
  // Writing into a folder that does not exist fails rather than creating the folder.
  EXPECT_FALSE(writePng(path("no/such/folder/x.png"), threeByTwo()));
}

TEST(ImageFromPixelsTest, UnpacksRedGreenBlueInOrder) {
  // The top byte of 0xFFA0B1C2 is dropped; only the low 24 bits give red, green and blue.
  const RgbImage image = imageFromPixels({0x112233u, 0xFFA0B1C2u}, 2, 1);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.rgb, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xA0, 0xB1, 0xC2}));
}

TEST(ImageFromPixelsTest, RefusesTooFewPixelsAndEmptySizes) {
  // Three pixels cannot fill a 2 x 2 image, so the result is empty instead of partly filled.
  EXPECT_TRUE(imageFromPixels({1, 2, 3}, 2, 2).rgb.empty());
  EXPECT_TRUE(imageFromPixels({1, 2, 3}, 0, 2).rgb.empty());
  EXPECT_TRUE(imageFromPixels({1, 2, 3}, -1, -3).rgb.empty());
}

using RenderPageTest = display_test::OpenDisplayTest;

TEST_F(RenderPageTest, TurnsColourIndicesIntoPaletteColours) {
  // Draws into page 2 while page 0 stays visible, so renderPage reads a page that is not on
  // screen.
  setPages(2, 0);
  setPixel(1, 0, 4);
  setPixel(319, 199, 40);
  const RgbImage image = renderPage(2);
  ASSERT_EQ(image.width, kScreenWidth);
  ASSERT_EQ(image.height, kScreenHeight);
  ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3));
  const auto at = [&](int32_t x, int32_t y) {
    // Pixel (x, y) starts at byte (y * width + x) * 3, for example 597 of 199 * 320 + 319 times 3
    // for the last pixel.
    const auto offset = static_cast<std::size_t>((y * kScreenWidth + x) * 3);
    return Rgb{image.rgb[offset], image.rgb[offset + 1], image.rgb[offset + 2]};
  };
  EXPECT_EQ(at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(at(1, 0), (Rgb{170, 0, 0}));
  EXPECT_EQ(at(319, 199), (Rgb{255, 0, 0}));
  EXPECT_EQ(renderPage(0).rgb, std::vector<uint8_t>(image.rgb.size(), 0)) << "page 0 untouched";
}

TEST_F(RenderPageTest, PagesThatDoNotExistGiveAnEmptyImage) {
  // Numbers below zero or past the open pages give an empty image.
  for (int32_t page : {-1, 16, 1000}) {
    const RgbImage image = renderPage(page);
    EXPECT_EQ(image.width, 0) << page;
    EXPECT_TRUE(image.rgb.empty()) << page;
  }
  // With no display open, even page 0 gives an empty image.
  closeDisplay();
  EXPECT_TRUE(renderPage(0).rgb.empty()) << "no display open";
}

}  // namespace
}  // namespace quillon
