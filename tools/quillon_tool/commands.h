#pragma once
// The subcommands of quillon-tool. Each returns the process exit status; play
// returns the player's own.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillon::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // check: findings; walk: a run aborted; others: failed
inline constexpr int kExitUsage = 2;
// play passes the player's statuses through, and the player uses 2 for
// "file not found", so play reports usage errors with this one instead.
inline constexpr int kExitPlayUsage = 64;
inline constexpr int32_t kDefaultWalkKeys = 200;

// The whole command line; what main() runs.
int runQuillonTool(int argc, char** argv, std::ostream& out, std::ostream& err);

enum class OutputFormat { Text, Json };

struct CheckOptions {
  std::string story;
  OutputFormat format = OutputFormat::Text;
};
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

struct PlayOptions {
  std::string story;
  std::vector<int32_t> keys;
  std::string screenshot;   // the final screen, if not empty
  std::string shotsFolder;  // one PNG per key wait, if not empty
};
// Runs the player in this process on the story folder; writes the player's
// abort message, if any, to `err` last and returns the player's exit status.
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

struct WalkOptions {
  std::string story;
  int64_t runs = 1;
  uint64_t seed = 0;
  int32_t maxKeys = kDefaultWalkKeys;
  OutputFormat format = OutputFormat::Text;
  bool verbose = false;
  double timeLimitSeconds = 20.0;  // per run
};
int runWalk(const WalkOptions& options, std::ostream& out, std::ostream& err);

enum class GraphFormat { Dot, Svg, Png };
struct GraphOptions {
  std::string story;
  GraphFormat format = GraphFormat::Dot;
  std::string output;  // standard output when empty
};
int runGraph(const GraphOptions& options, std::ostream& out, std::ostream& err);

struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};
int runToPng(const std::string& picture, std::optional<PictureSize> size, const std::string& png,
             std::ostream& err);
int runFromPng(const std::string& png, const std::string& picture, bool dither, std::ostream& err);
// Writes the default palette as a GIMP/Krita palette file and as a PNG swatch.
int runPalette(const std::string& gpl, const std::string& png, std::ostream& out,
               std::ostream& err);

struct PreviewOptions {
  std::string story;
  int32_t page = 0;
};
// The story in the real window from a page, entered again whenever a page or
// picture file changes; ends on Escape.
int runPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err);

struct ConvertOptions {
  std::string story;
  std::string output;  // folder for the converted copies; empty: STORY/pages-cp437
  bool overwrite = false;
};
// Converts the story's page files from UTF-8 to code page 437.
int runConvertUtf8(const ConvertOptions& options, std::ostream& out, std::ostream& err);

struct ExportWebOptions {
  std::string story;
  std::string output;
  std::string player;  // the player's browser build; found beside quillon-tool when empty
};
// Writes OUTPUT/index.html, the player's .js and .wasm, its page script and
// the story's files packed into one data file.
int runExportWeb(const ExportWebOptions& options, std::ostream& out, std::ostream& err);

// text for people, json for scripts, man and markdown for the pages that
// show the table.
enum class LocationsFormat { Text, Json, Manual, Markdown };
int runLocations(LocationsFormat format, std::ostream& out);

}  // namespace quillon::tool
