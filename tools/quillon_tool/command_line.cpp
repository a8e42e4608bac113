// The command line of quillon-tool: subcommands, their options and help.
#include <CLI/CLI.hpp>

#include <charconv>
#include <string>
#include <string_view>

#include "errors/error_locations.h"
#include "player/command_line.h"
#include "player/scripted_session.h"
#include "quillon_tool/commands.h"
#include "story_analysis/key_notation.h"

namespace quillon::tool {
namespace {

// " (location N)" of a step, from the player's table.
std::string at(GuardedStep step) { return " (location " + std::to_string(locationOf(step)) + ")"; }

// Built at run time rather than kept as a constant because the location numbers come from
// locationOf. The help therefore cites the same numbers the player's table holds. The raw strings
// keep their own line breaks, and the ordinary strings spliced between them use "\n" where the
// text wraps. It becomes the footer of check --help.
std::string checkHelp() {
  return R"(Finds what would go wrong when the story in DIR is played, without playing
it: every page the player can show is explored with every combination of
visited condition pages that can occur.

Errors (the player stops): a page file missing for a choice that can be
taken)" + at(GuardedStep::OpenPageFile) +
         ", a target outside 0 to 1000" + at(GuardedStep::CountVisit) +
         ", a condition\noutside -1000 to 1000" + at(GuardedStep::CheckCondition) +
         ", a missing picture" + at(GuardedStep::OpenPicture) +
         ", a\nmissing background sprites/bkgd2424.VIS" + at(GuardedStep::OpenBackground) +
         R"(.
Warnings: pages never reached from page 0; dead ends; choices never offered;
two offered choices with the same key; a label without a key; keys no key
press gives; pictures with fewer values than width x height, with values
outside -1 to 255, with empty fields or extra values; picture names whose
size differs from the page file's width and height; pictures that do not fit
the screen; titles and text lines longer than 38 characters; menu lines cut
to 38 characters and ".."; a menu line that hides part of the fifth text
line. Read line by line as written: a comma that splits a title, a label or
a text line (with what the player shows and the line quoted as the fix), a
comma at the end of a line, text written in UTF-8 and a byte-order mark
(quillon-tool convert-utf8 converts them), a word where a picture needs a
number.
Notes: endings.

An ending is a page none of whose choices has a key: the player shows it until
Escape. A page with keyed choices that can be shown with none of them offered
is a dead end. A choice back to page 0 is a choice like any other.

Each finding is one line as compilers write them, FILE:LINE:COLUMN: SEVERITY:
MESSAGE [KIND], so editors jump to it (columns count bytes); it says what the
player does, an error also its fix as the table of locations gives it, and
where a sequence of keys leads there, it is given below in play's --keys
notation. The JSON report gives the same with the field
(counted from 1, as the player reads them). quillon-tool locations lists
every location.

Exit status: 0 nothing wrong (notes only), 1 errors or warnings, 2 usage error.)";
}

// Footer of export-web --help. CLI11 prints a footer as given, so the raw string's line breaks are
// the layout the user sees.
constexpr const char* kExportWebHelp =
    R"(Writes OUT/index.html, a page that plays the story in DIR in any current
browser, with the player (quillon.js, quillon.wasm, quillon-page.js) and the
story's files packed into OUT/story.qspack. The tab's title is the title of
page 0. Upload the folder to any static web server or game site as it is;
opened from a file:// address, browsers refuse to load the story's data.

Exit status: 0 written, 1 the player's browser build is missing or OUT could
not be written, 2 usage error.)";

// Footer of play --help. The key notation it describes is what parseKeyNotation accepts in
// runCommandLine. The usage-error status documented here differs from the other subcommands',
// which is why play's usage errors are returned as kExitPlayUsage rather than kExitUsage.
constexpr const char* kPlayHelp =
    R"(Runs the real page cycle, headless, in DIR, with the keys of KEYS given one
per key wait. Prints "page N: TITLE" for each page shown ("page N: not shown"
when the player stops while entering it). Standard error is the player's.

Key notation:
  plain characters   one key each; UTF-8 is converted to code page 437
  {{                 a literal {  (a lone } needs no escape)
  {Esc} {Tab} {Backspace} {Enter} {Space}
  {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
  {F1} .. {F12}      (a real keyboard never delivers F10)
  {Close}            the window's close button
  {N}                the one-byte key of code N, 0 to 255; {0} is no key
  {Ext N}            the extended key N, 1 to 255
  {Name*K}           K times the same key, e.g. {Down*3}
Names are case-insensitive (Escape, BS, Return, PageUp, Insert, Delete also
work). Example: --keys "nb{Tab}x{Esc}"

--screenshot FILE.png writes the screen as the story ended: at an abort or
when the keys run out, what the window showed; at Escape, the screen Escape
was pressed on (the player then blanks the window). --shots DIR writes one
PNG per key wait, DIR/NNNN-pPPP.png (wait number, page shown; a map view or a
label switch is a wait of its own), and DIR/end.png as --screenshot.

Exit status: the player's. 0 after Escape; the runtime error number when the
player stops (2 file not found, 6 out of bounds, ...), with its message on
standard error; 100 when the keys ran out while the player still waited for
a key; 64 for a usage error.)";

// Footer of walk --help. The limits it speaks of are set by --runs, --max-keys and --time-limit,
// declared in runCommandLine.
constexpr const char* kWalkHelp =
    R"(Plays N random playthroughs of the story in DIR, each in a child process
with the headless player: mostly a random offered choice, now and then Tab,
Backspace, the close key or Escape; Escape on a page with nothing offered.
Each run presses at most --max-keys keys. Reports the pages shown, page
files never shown, the highest percentage, how the runs ended, and every
abort with the player's message and the keys that reproduce it with play.
The same seed gives the same walks.

Exit status: 0 no run aborted, 1 some run aborted (or crashed or hung),
2 usage error.)";

// Footer of locations --help. The four format names it mentions are exactly the ones the --format
// check admits.
constexpr const char* kLocationsHelp =
    R"(Lists every step at which the player can stop with a runtime error: the
location number its message names ("at line 47"), the step's name, what the
player was doing, what it concerns and what the author can do. Two steps may
share a number; the names tell them apart. --format json is for scripts, man
and markdown give the rows as the manual page and the writers' guide show
them.

Exit status: 0, or 2 for a usage error.)";

// Footer of graph --help. When --format is not given, the format stays dot, the output the text
// names as needing no Graphviz.
constexpr const char* kGraphHelp =
    R"(Writes the story as a graph. Nodes: pages, with number and title; page 0 has
a double border; pages never reached are grey; pages that stop the player
and targets without a page file are red; endings are boxes. Edges: choices,
labelled key>label; a visited condition is dashed ("if 4 visited"), a
not-visited condition dotted ("if 4 not visited"); choices no key selects
are grey. svg and png are drawn by Graphviz's dot, which must be installed.

Exit status: 0 written, 1 dot missing or failed or the output not writable,
2 usage error.)";

// Footer of topng --help. Its --size is read by parseSize, so WxH means two positive decimal
// integers joined by x or X.
constexpr const char* kToPngHelp =
    R"(Converts a picture file to a PNG through the default palette; -1 becomes a
fully transparent pixel, every other value the palette entry of its low 8
bits, missing values colour 0, as the player draws them. A 12-character
name ending in .VIS gives the size, as in the player; other names need
--size WxH.

Exit status: 0 written, 1 unreadable picture or unwritable PNG, 2 usage
error.)";

// Footer of frompng --help. --dither is a plain flag and stays false unless it is given.
constexpr const char* kFromPngHelp =
    R"(Converts a PNG to a picture file: pixels with alpha below 128 become -1
(transparent), every other pixel the nearest default palette entry, or with
--dither an entry chosen by Floyd-Steinberg error diffusion, which renders
gradients and photographs with the palette's colours. When OUT's name gives
a size (12 characters ending in .VIS), it must be the PNG's size.

Exit status: 0 written, 1 unreadable PNG, size mismatch or unwritable
picture, 2 usage error.)";

// Footer of palette --help. The two file names start as quillon.gpl and quillon-palette.png and
// are replaced only when --gpl or --png is given.
constexpr const char* kPaletteHelp =
    R"(Writes the player's 256-colour palette for drawing programs: as a GIMP
palette file (GIMP, Krita, Inkscape and Aseprite read it; 16 columns, each
entry named by its index, the colour number of a picture file) and as a PNG
swatch of 16 x 16 cells of 8 x 8 pixels, entry 16 x row + column in each.

Exit status: 0 written, 1 a file could not be written, 2 usage error.)";

// Footer of preview --help. --page admits any 32-bit value, so whether that page exists is left to
// runPreview.
constexpr const char* kPreviewHelp =
    R"(Opens the story in DIR in the player's window on page N (0 by default),
with the story state as after a restart, and plays it as the player does:
the same keys, Tab, Backspace, Escape. Whenever a file in DIR/pages or
DIR/sprites is saved, the page shown is entered again, so the change shows
at once. When the player would stop with a runtime error, its message is
printed and the preview starts again at that page after the next change.

Exit status: 0 after Escape, 1 no window or the watch failed, 2 usage
error.)";

// Footer of convert-utf8 --help. runCommandLine rejects --output together with --overwrite before
// runConvertUtf8 runs.
constexpr const char* kConvertHelp =
    R"(Converts the page files of the story in DIR (pages/*.mem) from UTF-8, which
modern editors write, to code page 437, the bytes the player shows: each
UTF-8 character becomes its code page 437 byte, a byte-order mark is
removed, and a character code page 437 has no glyph for becomes "?" and is
reported at its line and column. Bytes that are not UTF-8 are kept as they
are. The converted copies go to --output (default DIR/pages-cp437, same
names); with --overwrite the page files themselves are replaced. Files with
nothing to convert are left alone.

Exit status: 0 converted, 1 characters without a glyph or a file that could
not be read or written, 2 usage error.)";

// Splits at the first x or X and needs both sides to be whole positive decimal numbers. "32x16"
// and "32X16" both give width 32 and height 16. "32x", "x16", "0x16", "-3x4" and "32x16px" fail,
// and so does "3x4x5", because the height part "4x5" has trailing text. On failure the width may
// already be written, so callers use size only after true.
bool parseSize(const std::string& text, PictureSize& size) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // from_chars must succeed and consume the whole part. An empty part gives an error, a value
  // beyond int32_t gives result_out_of_range, and a leading '+' or space is not accepted.
  const auto number = [](std::string_view part, int32_t& value) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc{} && end == part.data() + part.size() && value > 0;
  };
  // The view slices text without copying. Since x is a valid index, substr(x + 1) never throws and
  // gives an empty part for a trailing x, which then fails.
  const std::string_view all(text);
  return number(all.substr(0, x), size.width) && number(all.substr(x + 1), size.height);
}

// Any name but "json" gives Text. Where this is used, the --format checks let only "text" and
// "json" through.
OutputFormat outputFormat(const std::string& name) {
  return name == "json" ? OutputFormat::Json : OutputFormat::Text;
}

// Declares every subcommand with options bound to the local option structs, parses once, then
// dispatches to the one subcommand given. Before dispatch it makes the checks CLI11 does not
// express: the key notation, an existing folder, WxH, and exclusive options. It returns that
// subcommand's exit status.
int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Authoring and playtesting tool for Quillon stories.", "quillon-tool"};
  // A positive count asks for exactly that many subcommands. So after a successful parse, exactly
  // one of those below is set, and the final fall-through to frompng relies on this.
  app.require_subcommand(1);
  app.footer("Run quillon-tool SUBCOMMAND --help for each subcommand's details and exit statuses.");
  // --version makes parse throw. The catch below handles it like --help, with status 0.
  app.set_version_flag("--version", "quillon-tool " + std::string(quillonVersion()),
                       "Print the version and end");

  CheckOptions check;
  std::string checkFormat = "text";
  CLI::App* checkCommand = app.add_subcommand("check", "find what would go wrong when played");
  // The argument is positional and required, so parse fails with a usage status when DIR is
  // missing.
  checkCommand->add_option("DIR", check.story, "story folder (with pages/ and sprites/)")
      ->required();
  checkCommand->add_option("--format", checkFormat, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  checkCommand->footer(checkHelp());

  PlayOptions play;
  std::string keys;
  CLI::App* playCommand = app.add_subcommand("play", "play with scripted keys, headless");
  playCommand->add_option("DIR", play.story, "story folder")->required();
  playCommand->add_option("--keys", keys, "the keys, in the notation below")->required();
  playCommand->add_option("--screenshot", play.screenshot, "PNG of the final screen");
  playCommand->add_option("--shots", play.shotsFolder, "folder for one PNG per key wait");
  playCommand->footer(kPlayHelp);

  WalkOptions walk;
  std::string walkFormat = "text";
  CLI::App* walkCommand = app.add_subcommand("walk", "random playthroughs in child processes");
  walkCommand->add_option("DIR", walk.story, "story folder")->required();
  walkCommand->add_option("--runs", walk.runs, "number of playthroughs (default 20)")
      ->check(CLI::Range(int64_t{1}, int64_t{1000000}));
  // Assigned after add_option because CLI11 writes the bound variable only when --runs is given.
  // The 20 is the value that stays otherwise.
  walk.runs = 20;
  walkCommand->add_option("--seed", walk.seed, "seed of the random choices (default 0)");
  walkCommand->add_option("--max-keys", walk.maxKeys, "keys per playthrough (default 200)")
      ->check(CLI::Range(1, 100000));
  walkCommand
      ->add_option("--time-limit", walk.timeLimitSeconds,
                   "seconds a playthrough may take before it counts as hung (default 20)")
      ->check(CLI::PositiveNumber);
  walkCommand->add_option("--format", walkFormat, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  walkCommand->add_flag("-v,--verbose", walk.verbose, "one line per playthrough on stderr");
  walkCommand->footer(kWalkHelp);

  GraphOptions graph;
  std::string graphFormat = "dot";
  CLI::App* graphCommand = app.add_subcommand("graph", "the story as a Graphviz graph");
  graphCommand->add_option("DIR", graph.story, "story folder")->required();
  graphCommand->add_option("--format", graphFormat, "dot, svg or png")
      ->check(CLI::IsMember({"dot", "svg", "png"}));
  graphCommand->add_option("-o,--output", graph.output, "output file (default: standard output)");
  graphCommand->footer(kGraphHelp);

  std::string locationsFormat = "text";
  CLI::App* locationsCommand =
      app.add_subcommand("locations", "the steps at which the player can stop");
  locationsCommand->add_option("--format", locationsFormat, "text, json, man or markdown")
      ->check(CLI::IsMember({"text", "json", "man", "markdown"}));
  locationsCommand->footer(kLocationsHelp);

  std::string toPngPicture;
  std::string toPngOutput;
  std::string toPngSize;
  CLI::App* toPngCommand = app.add_subcommand("topng", "picture file to PNG");
  toPngCommand->add_option("PICTURE", toPngPicture, "picture file")->required();
  toPngCommand->add_option("OUT", toPngOutput, "PNG file to write")->required();
  toPngCommand->add_option("--size", toPngSize, "WxH, for names that give no size");
  toPngCommand->footer(kToPngHelp);

  std::string fromPngInput;
  std::string fromPngPicture;
  bool dither = false;
  CLI::App* fromPngCommand = app.add_subcommand("frompng", "PNG to picture file");
  fromPngCommand->add_option("IN", fromPngInput, "PNG file")->required();
  fromPngCommand->add_option("OUT", fromPngPicture, "picture file to write")->required();
  fromPngCommand->add_flag("--dither", dither, "Floyd-Steinberg error diffusion");
  fromPngCommand->footer(kFromPngHelp);

  std::string paletteGpl = "quillon.gpl";
  std::string palettePng = "quillon-palette.png";
  CLI::App* paletteCommand =
      app.add_subcommand("palette", "the palette for drawing programs (.gpl and PNG)");
  paletteCommand->add_option("--gpl", paletteGpl, "palette file (default quillon.gpl)");
  paletteCommand->add_option("--png", palettePng, "swatch (default quillon-palette.png)");
  paletteCommand->footer(kPaletteHelp);

  PreviewOptions preview;
  CLI::App* previewCommand =
      app.add_subcommand("preview", "the story in the window, shown again on every change");
  previewCommand->add_option("DIR", preview.story, "story folder")->required();
  previewCommand->add_option("--page", preview.page, "the page to start on (default 0)")
      ->check(CLI::Range(-2147483647 - 1, 2147483647));
  previewCommand->footer(kPreviewHelp);

  ConvertOptions convert;
  CLI::App* convertCommand =
      app.add_subcommand("convert-utf8", "page files from UTF-8 to code page 437");
  convertCommand->add_option("DIR", convert.story, "story folder")->required();
  convertCommand->add_option("-o,--output", convert.output,
                             "folder for the converted copies (default DIR/pages-cp437)");
  convertCommand->add_flag("--overwrite", convert.overwrite, "replace the page files themselves");
  convertCommand->footer(kConvertHelp);

  ExportWebOptions exportWeb;
  CLI::App* exportWebCommand =
      app.add_subcommand("export-web", "the story as a web page that plays it");
  exportWebCommand->add_option("DIR", exportWeb.story, "story folder")->required();
  exportWebCommand->add_option("OUT", exportWeb.output, "folder to write the page into")
      ->required();
  exportWebCommand->add_option("--player", exportWeb.player,
                               "folder of the player's browser build (default: the installed one)");
  exportWebCommand->footer(kExportWebHelp);

  // Decided from argv[1] before parsing, because a parse error is thrown before the dispatch below
  // knows which subcommand was meant. Only a literal "play" as the first argument counts, so a bad
  // "play" command line gets play's usage status.
  const bool playing = argc > 1 && std::string_view(argv[1]) == "play";
  const int usage = playing ? kExitPlayUsage : kExitUsage;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, the version or the error message. It returns 0 for --help and
    // --version, which become kExitOk; every other parse error becomes the usage status chosen
    // above.
    const int status = app.exit(e, out, err);
    return status == 0 ? kExitOk : usage;
  }

  // A CLI::App converts to true when that subcommand was given on the command line.
  if (*checkCommand) {
    check.format = outputFormat(checkFormat);
    return runCheck(check, out, err);
  }
  if (*playCommand) {
    std::string error;
    // The key string is checked here rather than by CLI11, so the message can say what in the
    // notation is wrong. play.keys is filled only by this call, before runPlay.
    if (!parseKeyNotation(keys, play.keys, error)) {
      err << "quillon-tool play: --keys: " << error << "\n";
      return kExitPlayUsage;
    }
    // Checked before runPlay, so a DIR that is missing or not a folder is a usage error with
    // play's status. A filesystem error thrown by is_directory reaches the handler in
    // runQuillonTool.
    if (!std::filesystem::is_directory(play.story)) {
      err << "quillon-tool play: " << play.story << " is not a folder\n";
      return kExitPlayUsage;
    }
    return runPlay(play, out, err);
  }
  if (*walkCommand) {
    walk.format = outputFormat(walkFormat);
    return runWalk(walk, out, err);
  }
  if (*graphCommand) {
    // The IsMember check lets through only dot, svg and png, so the last branch can only be dot.
    graph.format = graphFormat == "svg"   ? GraphFormat::Svg
                   : graphFormat == "png" ? GraphFormat::Png
                                          : GraphFormat::Dot;
    return runGraph(graph, out, err);
  }
  if (*locationsCommand) {
    // Follows the same pattern: the check admits four names, and Text is the one left for the last
    // branch.
    const LocationsFormat format = locationsFormat == "json"       ? LocationsFormat::Json
                                   : locationsFormat == "man"      ? LocationsFormat::Manual
                                   : locationsFormat == "markdown" ? LocationsFormat::Markdown
                                                                   : LocationsFormat::Text;
    return runLocations(format, out);
  }
  if (*exportWebCommand) return runExportWeb(exportWeb, out, err);
  if (*toPngCommand) {
    std::optional<PictureSize> size;
    // An empty string means --size was not given. size then stays without a value, and runToPng is
    // left to take the size from the picture's name.
    if (!toPngSize.empty()) {
      PictureSize parsed;
      if (!parseSize(toPngSize, parsed)) {
        err << "quillon-tool topng: --size " << toPngSize << ": expected WxH, e.g. 32x16\n";
        return kExitUsage;
      }
      size = parsed;
    }
    return runToPng(toPngPicture, size, toPngOutput, err);
  }
  if (*paletteCommand) return runPalette(paletteGpl, palettePng, out, err);
  if (*previewCommand) {
    if (!std::filesystem::is_directory(preview.story)) {
      err << "quillon-tool preview: " << preview.story << " is not a folder\n";
      return kExitUsage;
    }
    return runPreview(preview, out, err);
  }
  if (*convertCommand) {
    // An empty output counts as not given, so --overwrite alone or -o alone passes, while both
    // together are a usage error.
    if (convert.overwrite && !convert.output.empty()) {
      err << "quillon-tool convert-utf8: --output and --overwrite exclude each other\n";
      return kExitUsage;
    }
    return runConvertUtf8(convert, out, err);
  }
  // Reached only for frompng, the one subcommand not tested above, since exactly one was required.
  return runFromPng(fromPngInput, fromPngPicture, dither, err);
}

}  // namespace

// Wraps runCommandLine so that any std::exception escaping it is printed with the tool's name and
// ends in kExitFindings instead of ending the process. CLI11's parse errors never get here,
// because runCommandLine catches them itself.
int runQuillonTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // A folder that can't be entered or a file system error: say so, don't crash.
  try {
    return runCommandLine(argc, argv, out, err);
  } catch (const std::exception& e) {
    err << "quillon-tool: " << e.what() << "\n";
    // The status is kExitFindings, not a usage status: the command line parsed, but the run could
    // not complete.
    return kExitFindings;
  }
}

}  // namespace quillon::tool
