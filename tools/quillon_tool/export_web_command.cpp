// export-web: a story as a static web page. The player's browser build, its
// page and the story's files packed into one data file go into one folder.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "data/story_pack.h"
#include "display/cp437.h"
#include "display/executable_path.h"
#include "player/story_state.h"
#include "quillon_tool/commands.h"
#include "story_analysis/story_model.h"

namespace quillon::tool {
namespace {

namespace fs = std::filesystem;

// The player's browser build and its page; index.html is the page's template.
constexpr std::array<const char*, 4> kPlayerFiles = {"quillon.js", "quillon.wasm",
                                                     "quillon-page.js", "index.html"};
constexpr const char* kTitleMark = "@TITLE@";
constexpr const char* kPackName = "story.qspack";
constexpr const char* kUntitled = "Quillon";
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kAsciiDelete = 127;
constexpr unsigned char kFirstUpperHalf = 128;

bool hasPlayer(const fs::path& folder) {
  std::error_code failed;
  return std::all_of(kPlayerFiles.begin(), kPlayerFiles.end(),
                     [&](const char* name) { return fs::is_regular_file(folder / name, failed); });
}

// Where quillon-tool finds the player: beside it in the build tree, or in the
// share folder of its installation.
std::vector<fs::path> playerCandidates(const std::string& given) {
  if (!given.empty()) return {fs::path(given)};
  const fs::path tool = executablePath();
  if (tool.empty()) return {};
  const fs::path folder = tool.parent_path();
  return {folder / "quillon-web", folder.parent_path() / "share" / "quillon" / "web"};
}

void appendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The tab's title: the story's first page title, from code page 437 to UTF-8,
// escaped for HTML; control bytes are left out.
std::string pageTitle(const fs::path& story) {
  Story model(story);
  const std::string& title = model.pageFile(kStartPage).fields.NM;
  std::string text;
  for (const char byte : title) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= kFirstUpperHalf) {
      appendUtf8(text, kCp437UpperHalf[value - kFirstUpperHalf]);
    } else if (value >= kFirstPrintable && value != kAsciiDelete) {
      switch (byte) {
        case '&':
          text += "&amp;";
          break;
        case '<':
          text += "&lt;";
          break;
        case '>':
          text += "&gt;";
          break;
        case '"':
          text += "&quot;";
          break;
        default:
          text.push_back(byte);
      }
    }
  }
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  return blank ? kUntitled : text;
}

bool readFile(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  content = bytes.str();
  return static_cast<bool>(in) || in.eof();
}

bool writeFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

bool hidden(const fs::path& relative) {
  return std::any_of(relative.begin(), relative.end(),
                     [](const fs::path& part) { return part.string().front() == '.'; });
}

// Whether a symbolic link leads to a file inside the story folder, as the
// player follows it.
bool leadsInside(const fs::path& link, const fs::path& story) {
  std::error_code failed;
  const fs::path target = fs::canonical(link, failed);
  const fs::path root = fs::canonical(story, failed);
  if (failed) return false;
  const fs::path relative = target.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// Every regular file of the story folder, by its path relative to it, in
// byte order of the paths. Hidden files and folders (".git") stay out, and so
// does the output folder when it lies inside the story; a symbolic link to a
// file comes in when the player would follow it (it stays inside the story),
// links to folders are not followed.
std::vector<PackedFile> storyFiles(const fs::path& story, const fs::path& output) {
  std::vector<PackedFile> files;
  const fs::path outputInside = fs::weakly_canonical(output);
  for (auto it = fs::recursive_directory_iterator(story); it != fs::recursive_directory_iterator();
       ++it) {
    // By the path as listed: fs::relative would follow a link to its target.
    const fs::path relative = it->path().lexically_relative(story);
    if (hidden(relative) || fs::weakly_canonical(it->path()) == outputInside) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || (it->is_symlink() && !leadsInside(it->path(), story))) continue;
    PackedFile file{relative.generic_string(), {}};
    if (!readFile(it->path(), file.content)) {
      throw fs::filesystem_error("cannot read", it->path(),
                                 std::make_error_code(std::errc::io_error));
    }
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const PackedFile& a, const PackedFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace

int runExportWeb(const ExportWebOptions& options, std::ostream& out, std::ostream& err) {
  const std::string name = "quillon-tool export-web: ";
  const fs::path story(options.story);
  if (!fs::is_directory(story)) {
    err << name << options.story << " is not a folder\n";
    return kExitUsage;
  }
  fs::path player;
  for (const fs::path& candidate : playerCandidates(options.player)) {
    if (hasPlayer(candidate)) {
      player = candidate;
      break;
    }
  }
  if (player.empty()) {
    err << name << "the player's browser build (quillon.js, quillon.wasm, quillon-page.js, "
        << "index.html) was not found" << (options.player.empty() ? "" : " in " + options.player)
        << "\n";
    return kExitFindings;
  }
  const fs::path output(options.output);
  fs::create_directories(output);
  const std::vector<PackedFile> files = storyFiles(story, output);
  const std::string pack = packStoryFiles(files);
  std::string page;
  bool written = readFile(player / "index.html", page);
  if (const std::size_t mark = page.find(kTitleMark); written && mark != std::string::npos) {
    page.replace(mark, std::string(kTitleMark).size(), pageTitle(story));
  }
  written =
      written && writeFile(output / "index.html", page) && writeFile(output / kPackName, pack);
  for (const char* file : kPlayerFiles) {
    if (std::string(file) == "index.html") continue;
    written = written &&
              fs::copy_file(player / file, output / file, fs::copy_options::overwrite_existing);
  }
  if (!written) {
    err << name << "could not write " << options.output << "\n";
    return kExitFindings;
  }
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(output)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  out << "wrote " << (output / "index.html").string() << ": " << files.size()
      << " story files packed, " << bytes << " bytes in all\n";
  return kExitOk;
}

}  // namespace quillon::tool
