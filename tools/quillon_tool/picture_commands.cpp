// topng and frompng: pictures to and from PNG through the default palette.
#include <filesystem>
#include <fstream>

#include "data/picture.h"
#include "display/palette.h"
#include "quillon_tool/commands.h"
#include "story_analysis/picture_png.h"
#include "story_analysis/picture_scan.h"

namespace quillon::tool {
namespace {

// Far beyond any story picture; keeps a mistyped size from exhausting memory.
constexpr int64_t kLargestPicture = int64_t{1} << 24;

// For example, 320 and 200 give "320x200".
std::string sizeText(int32_t width, int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Only the last path component is kept, because the size rule reads the name alone: "art/ROOM.VIS"
// gives "ROOM.VIS".
std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The size the player takes from a picture's name, if the name gives one:
// the rule decides when two different given sizes come out the same.
std::optional<PictureSize> sizeFromName(const std::string& name) {
  // The two probes start from sentinels that differ in both fields (-1 and -2). They can only
  // agree afterwards if both calls wrote their sizes from the name rather than leaving what was
  // passed in.
  PictureSize first{-1, -1};
  PictureSize second{-2, -2};
  applySizeFromName(name, first.width, first.height);
  applySizeFromName(name, second.width, second.height);
  if (first.width != second.width || first.height != second.height) return std::nullopt;
  return first;
}

}  // namespace

// A size from the name always wins over --size. A missing size is a usage error (kExitUsage); a
// bad size, an unopened picture or a failed write gives kExitFindings.
int runToPng(const std::string& picture, std::optional<PictureSize> size, const std::string& png,
             std::ostream& err) {
  const std::optional<PictureSize> named = sizeFromName(fileName(picture));
  if (!size && !named) {
    err << "quillon-tool topng: the name " << fileName(picture)
        << " gives no size (only 12-character names ending in .VIS do); give --size WxH\n";
    return kExitUsage;
  }
  // A disagreeing --size only draws a note, and the run goes on with the name's size.
  if (size && named && (size->width != named->width || size->height != named->height)) {
    err << "quillon-tool topng: note: the name " << fileName(picture) << " gives the size "
        << sizeText(named->width, named->height) << ", which the player uses; --size "
        << sizeText(size->width, size->height) << " is ignored\n";
  }
  const int32_t width = named ? named->width : size->width;
  const int32_t height = named ? named->height : size->height;
  // The product is taken in 64 bits so that something like 100000x100000 cannot overflow int32.
  // 4096x4096 equals the limit of 16,777,216 exactly and is still allowed.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kLargestPicture) {
    err << "quillon-tool topng: cannot make a " << sizeText(width, height) << " image\n";
    return kExitFindings;
  }
  std::vector<int32_t> values;
  // An absolute path: the story reader refuses relative paths that leave the
  // story folder, but this one is the user's own and needs none.
  const PictureScan scan =
      scanPicture(StoryRoot::workingDirectory(), std::filesystem::absolute(picture).string(), width,
                  height, &values);
  if (scan.openError != 0) {
    err << "quillon-tool topng: cannot open " << picture << "\n";
    return kExitFindings;
  }
  // Short files and out-of-range values are only noted; the PNG is still written.
  if (scan.present < scan.expected) {
    err << "quillon-tool topng: note: " << picture << " has " << scan.present
        << " values, fewer than " << scan.expected
        << "; the missing pixels are drawn in colour 0, as the player draws them\n";
  }
  if (scan.outOfRange > 0) {
    err << "quillon-tool topng: note: " << scan.outOfRange
        << " values lie outside -1 to 255; their low 8 bits give the colour, as in the player\n";
  }
  std::string error;
  // The picture's values are mapped through the default palette into an RGBA image before saving.
  if (!writeRgbaPng(png, pictureToImage(values, width, height, defaultPalette()), error)) {
    err << "quillon-tool topng: could not write " << png << ": " << error << "\n";
    return kExitFindings;
  }
  return kExitOk;
}

// The PNG is read first, and its own dimensions become the picture's size. A picture name that
// gives no size accepts any image.
int runFromPng(const std::string& png, const std::string& picture, bool dither, std::ostream& err) {
  RgbaImage image;
  std::string error;
  if (!readRgbaPng(png, image, error)) {
    err << "quillon-tool frompng: could not read " << png << ": " << error << "\n";
    return kExitFindings;
  }
  const std::optional<PictureSize> named = sizeFromName(fileName(picture));
  // Unlike topng, a size mismatch here is an error, because the file written would be read back by
  // the player with the name's size.
  if (named && (named->width != image.width || named->height != image.height)) {
    err << "quillon-tool frompng: the name " << fileName(picture) << " gives the size "
        << sizeText(named->width, named->height) << " but " << png << " is "
        << sizeText(image.width, image.height)
        << "; the player would read the picture with the wrong size. Rename it or resize the "
           "image\n";
    return kExitFindings;
  }
  // Dither spreads the colour error of each inexact pixel; Nearest takes the closest palette
  // entry.
  const ImportedPicture imported = imageToPicture(
      image, defaultPalette(), dither ? ColourMapping::Dither : ColourMapping::Nearest);
  std::ofstream out(picture, std::ios::binary | std::ios::trunc);
  out << pictureFileText(imported.values, image.width);
  if (!out) {
    err << "quillon-tool frompng: could not write " << picture << "\n";
    return kExitFindings;
  }
  // The note comes after a successful write, so it never stands beside a write failure.
  if (imported.inexactPixels > 0) {
    err << "quillon-tool frompng: note: " << imported.inexactPixels
        << " pixels have colours outside the palette and were given "
        << (dither ? "entries by error diffusion" : "the nearest entry") << "\n";
  }
  return kExitOk;
}

// Writes the GIMP palette file and then a swatch PNG; a failure on the first stops before the
// second.
int runPalette(const std::string& gpl, const std::string& png, std::ostream& out,
               std::ostream& err) {
  std::ofstream file(gpl, std::ios::binary | std::ios::trunc);
  file << gimpPaletteText(defaultPalette(), "Quillon");
  // Closing before the check makes a failure while flushing show in the stream state.
  file.close();
  if (!file) {
    err << "quillon-tool palette: could not write " << gpl << "\n";
    return kExitFindings;
  }
  std::string error;
  if (!writeRgbaPng(png, paletteSwatch(defaultPalette()), error)) {
    err << "quillon-tool palette: could not write " << png << ": " << error << "\n";
    return kExitFindings;
  }
  out << "wrote " << gpl << " and " << png << "\n";
  return kExitOk;
}

}  // namespace quillon::tool
