// convert-utf8: a story's page files from UTF-8 to code page 437.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quillon_tool/commands.h"
#include "story_analysis/field_positions.h"
#include "story_analysis/text_encoding.h"

namespace quillon::tool {
namespace {

namespace fs = std::filesystem;

// Folder name inside the story that receives the converted copies when neither overwriting nor an
// output folder is asked for.
constexpr const char* kDefaultOutput = "pages-cp437";

// Only the ".mem" extension counts, in any letter case, so "INTRO.MEM" and "intro.Mem" both match;
// a name with no extension gives an empty string and is skipped.
bool isPageFileName(const fs::path& path) {
  std::string extension = path.extension().string();
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mem";
}

bool readFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An unopenable file leaves bytes empty, and is_open turns that into a failure.
  return !in.bad() && in.is_open();
}

bool writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes here, so a failed write shows in fail() instead of being lost in the
  // destructor.
  out.close();
  return !out.fail();
}

}  // namespace

int runConvertUtf8(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path pages = fs::path(options.story) / "pages";
  if (!fs::is_directory(pages)) {
    err << "quillon-tool convert-utf8: " << pages.string() << " is not a folder\n";
    return kExitUsage;
  }
  // With overwrite the converted bytes replace the originals in pages and any output folder given
  // is ignored.
  const fs::path output = options.overwrite        ? pages
                          : options.output.empty() ? fs::path(options.story) / kDefaultOutput
                                                   : fs::path(options.output);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(pages)) {
    if (entry.is_regular_file() && isPageFileName(entry.path())) files.push_back(entry.path());
  }
  // directory_iterator order is unspecified; sorting keeps the messages in a stable order.
  std::sort(files.begin(), files.end());

  int status = kExitOk;
  int64_t converted = 0;
  // A failing or warned file sets status to kExitFindings but the loop goes on with the rest.
  for (const fs::path& file : files) {
    const std::string shown = "pages/" + file.filename().string();
    std::string bytes;
    if (!readFile(file, bytes)) {
      err << shown << ": error: cannot be read\n";
      status = kExitFindings;
      continue;
    }
    const Cp437Conversion conversion = convertUtf8ToCp437(bytes);
    // Unchanged files are neither written nor counted, so the output folder is only created once a
    // file needs converting.
    if (!conversion.changed) continue;
    for (const Cp437Conversion::Missing& missing : conversion.missing) {
      // The offset is resolved against the original UTF-8 bytes, not the converted ones.
      const TextPosition at = positionAt(bytes, missing.offset);
      std::string character;
      appendUtf8(character, missing.character);
      err << shown << ":" << at.line << ":" << at.column << ": warning: \"" << character << "\" ("
          << codePointName(missing.character)
          << ") has no code page 437 glyph; written as \"?\": choose another character\n";
      status = kExitFindings;
    }
    // The error_code overload keeps a failing create from throwing; the write below then reports
    // it.
    std::error_code made;
    fs::create_directories(output, made);
    const fs::path target = output / file.filename();
    if (!writeFile(target, conversion.bytes)) {
      err << target.string() << ": error: cannot be written\n";
      status = kExitFindings;
      continue;
    }
    ++converted;
    out << "converted " << shown << " -> " << target.string() << "\n";
  }
  // For example one file gives "1 page file converted; the originals are unchanged"; the note is
  // left out with overwrite or zero files.
  out << converted << (converted == 1 ? " page file" : " page files") << " converted"
      << (options.overwrite || converted == 0 ? "" : "; the originals are unchanged") << "\n";
  return status;
}

}  // namespace quillon::tool
