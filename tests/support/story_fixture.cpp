/*
 * Writes small story folders for tests: page files and picture files as text, inside a temporary
 * directory that is deleted along with its owner. The free functions turn PageText and picture
 * values into file text, and page numbers into file names. StoryFolder creates its directory
 * through makeTemporaryDirectory, adds pages/ and sprites/, and sends every write through
 * writeFile, which creates parent folders and throws when a write fails. The destructor removes
 * the whole folder and ignores any errors.
 */
#include "support/story_fixture.h"

#include "support/child_process.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

namespace quillon::story_test {
namespace {

constexpr int32_t kTileBase = 8;   // dark grey
constexpr int32_t kTileEdge = 7;   // light grey
constexpr int32_t kTileHole = -1;  // transparent: stays black
constexpr int32_t kTileHoleAt = 12;
constexpr int32_t kLastNumberedPage = 999;
constexpr int kTemporaryNameLetters = 6;
constexpr int kTemporaryNameAttempts = 100;

// Fields are joined by commas exactly as given: key "A", target 3, condition 0 and label "Go" give
// "A,3,0,Go"; nothing is quoted or escaped here.
std::string choiceLine(const ChoiceText& choice) {
  return choice.key + "," + std::to_string(choice.target) + "," + std::to_string(choice.condition) +
         "," + choice.label + "\n";
}

}  // namespace

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The first line holds title, width, height and picture name; then all four choice lines and all
// five text lines follow, empty ones included, so the text always has ten lines.
std::string pageFileText(const PageText& page) {
  std::string text = page.title + "," + std::to_string(page.width) + "," +
                     std::to_string(page.height) + "," + page.picture + "\n";
  for (const ChoiceText& choice : page.choices) text += choiceLine(choice);
  for (const std::string& line : page.lines) text += line + "\n";
  return text;
}

std::string pageFileNameFor(int32_t page) {
  // Out-of-range pages throw, since a fourth digit or a minus sign would change the shape of the
  // name.
  if (page < 0 || page > kLastNumberedPage) throw std::invalid_argument("page outside 0..999");
  char name[16];
  // Page 7 gives "L007_000.mem" and page 500 gives "L500_000.mem".
  std::snprintf(name, sizeof name, "L%03d_000.mem", static_cast<int>(page));
  return name;
}

std::string pictureText(const std::vector<int32_t>& values, int32_t width) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += std::to_string(values[i]);
    // A width of zero or less puts all values on one line; otherwise kSmallPicture with width 3
    // gives "4,2,1\n14,-1,15\n". The last value always ends with a newline, even in a partial row.
    const bool rowEnds = width > 0 && (i + 1) % static_cast<std::size_t>(width) == 0;
    text += rowEnds || i + 1 == values.size() ? "\n" : ",";
  }
  return text;
}

std::vector<int32_t> backgroundTile() {
  std::vector<int32_t> tile;
  for (int32_t y = 0; y < kTileSize; ++y) {
    for (int32_t x = 0; x < kTileSize; ++x) {
      // Row 0 and column 0 take the edge colour and the rest take the base; values are pushed row
      // by row, 576 in all.
      int32_t colour = x == 0 || y == 0 ? kTileEdge : kTileBase;
      if (x == kTileHoleAt && y == kTileHoleAt) colour = kTileHole;
      tile.push_back(colour);
    }
  }
  return tile;
}

std::filesystem::path makeTemporaryDirectory(std::string_view prefix,
                                             const std::filesystem::path& parent) {
  // When replayedTemporaryDirectory yields a path, that path is returned as it is, without
  // creating or noting a directory.
  if (std::optional<std::filesystem::path> replayed = replayedTemporaryDirectory()) {
    return *replayed;
  }
  const std::filesystem::path folder =
      parent.empty() ? std::filesystem::temp_directory_path() : parent;
  static constexpr std::string_view kNameLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded afresh on each call from std::random_device.
  std::mt19937_64 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> letter(0, kNameLetters.size() - 1);
  // A name another test (or program) took already is passed over for the next.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string name = std::string(prefix) + "-";
    for (int i = 0; i < kTemporaryNameLetters; ++i) name += kNameLetters[letter(random)];
    std::filesystem::path path = folder / name;
    // create_directory returns false when the name already exists and throws on other errors, so
    // only a name clash leads to another attempt.
    if (std::filesystem::create_directory(path)) {
      // Replaces the permissions with the owner's read, write and execute bits only.
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
      noteTemporaryDirectory(path);
      return path;
    }
  }
  // Reached only after 100 attempts, each with six random letters, all clashed.
  throw std::runtime_error("no temporary directory could be made in " + folder.string());
}

StoryFolder::StoryFolder(bool withBackground, const std::filesystem::path& parent)
    : root_(makeTemporaryDirectory("quillon-story", parent)) {
  std::filesystem::create_directories(root_ / "pages");
  std::filesystem::create_directories(root_ / "sprites");
  if (withBackground) writePicture("bkgd2424.VIS", backgroundTile(), kTileSize);
}

StoryFolder::~StoryFolder() {
  std::error_code ignored;
  // Errors are ignored, because a destructor must not throw.
  std::filesystem::remove_all(root_, ignored);
}

void StoryFolder::writePage(int32_t page, const PageText& text) {
  writeFile("pages/" + pageFileNameFor(page), pageFileText(text));
}

void StoryFolder::writeFile(std::string_view relativePath, std::string_view bytes) {
  const std::filesystem::path path = root_ / std::filesystem::path(relativePath);
  std::filesystem::create_directories(path.parent_path());
  // Binary mode and truncation keep the bytes exactly as given and replace any earlier file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream state after the write covers both a failed open and a failed write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void StoryFolder::writePicture(std::string_view name, const std::vector<int32_t>& values,
                               int32_t width) {
  writeFile("sprites/" + std::string(name), pictureText(values, width));
}

void StoryFolder::removeFile(std::string_view relativePath) {
  // A missing file is not an error here; other filesystem errors throw.
  std::filesystem::remove(root_ / std::filesystem::path(relativePath));
}

}  // namespace quillon::story_test
