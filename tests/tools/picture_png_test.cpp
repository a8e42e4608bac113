// topng and frompng: pictures through the default palette and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/palette.h"
#include "story_analysis/picture_png.h"
#include "support/story_fixture.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

using story_test::makeTemporaryDirectory;

// Red, green, blue / yellow, transparent, white.
const std::vector<int32_t> k3x2 = {4, 2, 1, 14, -1, 15};

// Each test gets its own fresh temporary folder, and TearDown removes it with everything the tools
// wrote into it. The helpers path, write and read address files in that folder by name only, in
// binary mode, so line endings pass through unchanged.
class PictureFolder : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = makeTemporaryDirectory("quillon-png"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete before the next line starts the tool in a child process.
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(PictureFolder, RoundTripKeepsColoursAndTransparency) {
  // The name tile0302.VIS gives width 03 and height 02. That matches the width 3 passed to
  // pictureFileText for the six values of k3x2.
  write("tile0302.VIS", tool::pictureFileText(k3x2, 3));
  const ChildResult toPng = runTool({"topng", path("tile0302.VIS"), path("tile.png")});
  ASSERT_EQ(toPng.exitStatus, tool::kExitOk) << toPng.stderrBytes;

  tool::RgbaImage image;
  std::string error;
  ASSERT_TRUE(tool::readRgbaPng(path("tile.png"), image, error)) << error;
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  const Palette& palette = defaultPalette();
  // Pixels are stored row by row at four bytes each, so value i starts at byte 4 * i. Value 4 is
  // the -1 in the middle of the second row, and only its alpha is checked.
  for (std::size_t i = 0; i < k3x2.size(); ++i) {
    SCOPED_TRACE(i);
    const uint8_t* pixel = &image.rgba[i * 4];
    if (k3x2[i] == -1) {
      EXPECT_EQ(pixel[3], 0);
      continue;
    }
    const Rgb& expected = palette[static_cast<std::size_t>(k3x2[i])];
    EXPECT_EQ(pixel[0], expected.r);
    EXPECT_EQ(pixel[1], expected.g);
    EXPECT_EQ(pixel[2], expected.b);
    EXPECT_EQ(pixel[3], 255);
  }

  // Importing the exported PNG must give back the same six values. They are written as one
  // comma-separated text line for each row of three.
  const ChildResult fromPng = runTool({"frompng", path("tile.png"), path("back0302.VIS")});
  ASSERT_EQ(fromPng.exitStatus, tool::kExitOk) << fromPng.stderrBytes;
  EXPECT_EQ(read("back0302.VIS"), "4,2,1\n14,-1,15\n");
}

// Black is entry 0 and also 16 on the grey ramp: the lowest index wins, and
// an off-palette colour takes its nearest entry.
TEST_F(PictureFolder, ImportTakesTheNearestPaletteEntry) {
  const Palette& palette = defaultPalette();
  // Width 3 and height 1, so rgba needs 3 * 4 = 12 bytes, filled below in r, g, b, a order.
  tool::RgbaImage image{3, 1, {}};
  const Rgb& red = palette[4];
  image.rgba = {0,
                0,
                0,
                255,  // black
                static_cast<uint8_t>(red.r - 3),
                red.g,
                red.b,
                255,  // nearly red
                10,
                200,
                30,
                100};  // less than half opaque
  const tool::ImportedPicture picture = tool::imageToPicture(image, palette);
  EXPECT_EQ(picture.values, (std::vector<int32_t>{0, 4, -1}));
  // Only the nearly red pixel counts as inexact. The exact black pixel and the pixel turned
  // transparent by its alpha of 100 (under half of 255) add nothing.
  EXPECT_EQ(picture.inexactPixels, 1);
}

TEST_F(PictureFolder, SizesComeFromTheNameOrFromSize) {
  write("plain.pic", "1,2,3,4,5,6\n");
  write("tile0302.VIS", "1,2,3,4,5,6\n");
  // status is the exit status expected. width and height are checked only when status is kExitOk,
  // because only then is there a PNG to read.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    int width;
    int height;
  };
  // plain.pic has no size in its name, so without --size it is a usage error. A size given as 2by3
  // is refused too. miss0302.VIS does not exist, which is a finding rather than a usage error.
  const std::vector<Case> cases = {
      {{"topng", path("plain.pic"), path("a.png")}, tool::kExitUsage, 0, 0},
      {{"topng", path("plain.pic"), path("a.png"), "--size", "2x3"}, tool::kExitOk, 2, 3},
      {{"topng", path("plain.pic"), path("a.png"), "--size", "2by3"}, tool::kExitUsage, 0, 0},
      // As in the player, the name wins over any size given.
      {{"topng", path("tile0302.VIS"), path("a.png"), "--size", "6x1"}, tool::kExitOk, 3, 2},
      {{"topng", path("miss0302.VIS"), path("a.png")}, tool::kExitFindings, 0, 0},
  };
  for (const Case& c : cases) {
    // The trace names the input and, when the case has more than three arguments, the --size value
    // at index 4.
    SCOPED_TRACE(c.arguments[1] + (c.arguments.size() > 3 ? " " + c.arguments[4] : ""));
    // Removing a.png first stops a file left by an earlier case from passing as this case's
    // output.
    std::filesystem::remove(path("a.png"));
    const ChildResult run = runTool(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << run.stderrBytes;
    if (c.status != tool::kExitOk) continue;
    tool::RgbaImage image;
    std::string error;
    ASSERT_TRUE(tool::readRgbaPng(path("a.png"), image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
  }
}

TEST_F(PictureFolder, ExportDrawsMissingValuesInColourZero) {
  // The name asks for 3 * 2 = 6 values but the file holds only 2. The tool still succeeds, warns
  // on standard error, and draws the four missing values.
  write("part0302.VIS", "15,15\n");
  const ChildResult run = runTool({"topng", path("part0302.VIS"), path("part.png")});
  ASSERT_EQ(run.exitStatus, tool::kExitOk);
  EXPECT_NE(run.stderrBytes.find("fewer than 6"), std::string::npos);
  tool::RgbaImage image;
  std::string error;
  ASSERT_TRUE(tool::readRgbaPng(path("part.png"), image, error));
  // Pixel 2 is the first missing value: its bytes start at 2 * 4, with alpha at offset 3.
  EXPECT_EQ(image.rgba[2 * 4 + 3], 255);  // opaque black, not transparent
  EXPECT_EQ(image.rgba[2 * 4 + 0], 0);
}

// The story reader refuses relative paths that leave the working directory;
// the tool's own paths are the user's and may.
TEST_F(PictureFolder, TakesPathsOutsideTheWorkingDirectory) {
  write("tile0302.VIS", tool::pictureFileText(k3x2, 3));
  std::filesystem::create_directory(folder_ / "work");
  const std::string work = path("work");
  // prepare runs in the child before the tool does, so only the child moves into work. From there
  // both relative paths climb back to the fixture folder.
  const ChildResult run = runTool({"topng", "../tile0302.VIS", "../tile.png"},
                                  [work] { std::filesystem::current_path(work); });
  EXPECT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
  EXPECT_TRUE(std::filesystem::exists(path("tile.png")));
}

TEST_F(PictureFolder, ImportRefusesANameWhoseSizeDiffersFromTheImage) {
  write("tile0302.VIS", tool::pictureFileText(k3x2, 3));
  ASSERT_EQ(runTool({"topng", path("tile0302.VIS"), path("tile.png")}).exitStatus, 0);
  // The PNG is 3 x 2, but tile0203 asks for width 02 and height 03. The run must fail and leave no
  // output file behind.
  const ChildResult run = runTool({"frompng", path("tile.png"), path("tile0203.VIS")});
  EXPECT_EQ(run.exitStatus, tool::kExitFindings);
  EXPECT_NE(run.stderrBytes.find("gives the size 2x3"), std::string::npos) << run.stderrBytes;
  EXPECT_FALSE(std::filesystem::exists(path("tile0203.VIS")));
}

// A dark grey (10, 10, 10) lies halfway between black (0) and grey 17
// (20, 20, 20): the nearest entry makes it all black, error diffusion
// alternates the two, as an eye averages them. The transparent pixel takes no
// error and passes none on.
TEST_F(PictureFolder, DitherSpreadsTheErrorFloydSteinbergWhileNearestStaysTheDefault) {
  const std::vector<uint8_t> grey = {10, 10, 10, 255};
  // clear has the same colour bytes as grey and differs only in alpha 0. It lands at index 4, the
  // middle of the second row.
  const std::vector<uint8_t> clear = {10, 10, 10, 0};
  tool::RgbaImage image{3, 2, {}};
  for (const auto* pixel : {&grey, &grey, &grey, &grey, &clear, &grey}) {
    image.rgba.insert(image.rgba.end(), pixel->begin(), pixel->end());
  }
  std::string error;
  // The image goes through a real PNG file, so frompng reads it the same way it reads any other.
  ASSERT_TRUE(tool::writeRgbaPng(path("grey.png"), image, error)) << error;

  struct Case {
    std::vector<std::string> options;
    const char* picture;
  };
  // With --dither, the first pixel's tie goes to black and leaves an error of +10 per channel.
  // Passing 7/16 of that error to the right gives about 14.4, which is nearer to 20 than to 0, so
  // the next pixel becomes grey 17.
  const std::vector<Case> cases = {
      {{}, "0,0,0\n0,-1,0\n"},
      {{"--dither"}, "0,17,0\n17,-1,17\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // The 0302 in the output name matches the 3 x 2 image, so the size check passes.
    std::vector<std::string> arguments = {"frompng", path("grey.png"), path("grey0302.VIS")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ChildResult run = runTool(arguments);
    ASSERT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
    EXPECT_EQ(read("grey0302.VIS"), c.picture);
  }
}

// Drawing programs take the palette as a GIMP palette file; the swatch shows
// entry 16 * row + column in each 8 x 8 cell.
TEST_F(PictureFolder, PaletteIsWrittenAsAGimpPaletteAndASwatch) {
  const ChildResult run = runTool({"palette", "--gpl", path("q.gpl"), "--png", path("q.png")});
  ASSERT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
  // The palette file has four header lines, then one line for each entry: three right-aligned
  // channels, a tab, and the index.
  const std::string gpl = read("q.gpl");
  EXPECT_TRUE(
      gpl.starts_with("GIMP Palette\nName: Quillon\nColumns: 16\n#\n"
                      "  0   0   0\t0\n  0   0 170\t1\n"))
      << gpl;
  EXPECT_NE(gpl.find("\n 20  20  20\t17\n"), std::string::npos);
  EXPECT_TRUE(gpl.ends_with("\t255\n"));
  // 4 header lines plus 256 entry lines, each ending in a newline.
  EXPECT_EQ(std::count(gpl.begin(), gpl.end(), '\n'), 4 + 256);

  tool::RgbaImage swatch;
  std::string error;
  ASSERT_TRUE(tool::readRgbaPng(path("q.png"), swatch, error)) << error;
  ASSERT_EQ(swatch.width, 128);
  ASSERT_EQ(swatch.height, 128);
  const Palette& palette = defaultPalette();
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      // The swatch is 16 cells of 8 pixels on each side. For example, pixel (20, 9) lies in row 1,
      // column 2, so it shows entry 16 + 2 = 18.
      const Rgb& expected = palette[static_cast<std::size_t>(y / 8 * 16 + x / 8)];
      const uint8_t* pixel = &swatch.rgba[static_cast<std::size_t>(y * 128 + x) * 4];
      // ASSERT stops at the first wrong pixel, so a bad swatch reports one position rather than
      // thousands.
      ASSERT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                (std::vector<int>{expected.r, expected.g, expected.b, 255}))
          << "at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace quillon::tool_test
