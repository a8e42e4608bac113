/*
 * Turns the arguments into a PlayerCommandLine in one pass: options and at most one story folder,
 * in any order, with "--" ending the options. Help and version stop the parse at once, and the
 * first problem stops it as a usage error with a one-line message. The help, version and usage
 * texts are built here too, and both help and the --scale message take the largest scale from
 * kLargestWindowScale.
 */
#include "player/command_line.h"

#include <optional>

#include "display/window_scale.h"

namespace quillon {
namespace {

constexpr std::string_view kScaleOption = "--scale";

PlayerCommandLine usageError(std::string message) {
  PlayerCommandLine line;
  line.action = CommandLineAction::UsageError;
  line.message = std::move(message);
  return line;
}

std::string badScale(std::string_view value) {
  return "--scale takes a whole number from 1 to " + std::to_string(kLargestWindowScale) +
         ", not '" + std::string(value) + "'";
}

// The --scale option at arguments[i], its value the next argument or after
// "=": sets the line's scale and leaves i at the last argument it used; what
// is wrong with it, if anything.
std::optional<std::string> takeScale(std::span<const std::string_view> arguments, std::size_t& i,
                                     PlayerCommandLine& line) {
  std::string_view value;
  if (arguments[i] == kScaleOption) {
    if (i + 1 == arguments.size()) {
      return "--scale needs a number";
    }
    // The separate form takes the next argument whatever it is, even one starting with '-', and
    // moves i onto it so the loop does not read it again.
    value = arguments[++i];
  } else {
    // Only reached for the "--scale=" form: the option and its "=" are cut away, so "--scale=3"
    // gives "3" and "--scale=" gives an empty value, which parseWindowScale then judges.
    value = arguments[i].substr(kScaleOption.size() + 1);
  }
  const std::optional<int32_t> scale = parseWindowScale(value);
  if (!scale) {
    return badScale(value);
  }
  line.scale = *scale;
  return std::nullopt;
}

}  // namespace

PlayerCommandLine parsePlayerCommandLine(std::span<const std::string_view> arguments) {
  PlayerCommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" and any argument after "--" count as the folder, so "quillon -- --help" plays a
    // folder named "--help".
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      if (line.storyFolder) {
        return usageError("one story folder at most, not also '" + std::string(argument) + "'");
      }
      // An empty argument is a folder name too, one that never exists.
      line.storyFolder = std::string(argument);
    } else if (argument == "--") {
      // Every later argument is a folder, so a second "--" is taken as one too.
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help and version end the parse at once, so later arguments are never checked: "--help
      // --bogus" prints the help.
      line.action = CommandLineAction::PrintHelp;
      return line;
    } else if (argument == "--version") {
      line.action = CommandLineAction::PrintVersion;
      return line;
    } else if (argument == kScaleOption || argument.starts_with(std::string(kScaleOption) + "=")) {
      if (std::optional<std::string> problem = takeScale(arguments, i, line)) {
        return usageError(std::move(*problem));
      }
    } else {
      // Any other argument starting with '-', such as "-x" or "--scal", is an error.
      return usageError("unknown option '" + std::string(argument) + "'");
    }
  }
  return line;
}

std::string usageText() { return "Usage: quillon [--scale N] [STORY_FOLDER]\n"; }

// The largest scale is spliced into the raw text, so the help and the --scale error state the same
// bound.
std::string helpText() {
  return usageText() + R"(
Plays the story in STORY_FOLDER (without one, the working directory) in a
window: pages/ holds its page files and sprites/ its pictures.

Options:
  --scale N   show every pixel as N x N screen pixels (1 to )" +
         std::to_string(kLargestWindowScale) + R"(); without it, the
              desktop's own scale factor (GDK_SCALE, or the X resource
              Xft.dpi divided by 96), 1 on an unscaled desktop
  --help      print this help and end
  --version   print the version and end

Keys: the keys shown in a page's menu pick its choices; Tab shows the map of
the pages visited; Backspace switches the "percent visited" label; Escape
quits; Alt+Enter (or the maximise button) switches to full screen and back.
The window's close button is passed to the story as a key: it does nothing
unless the page has a choice for it.

Exit status: 0 after Escape; 64 for a command line it does not understand;
66 when STORY_FOLDER is not a folder; otherwise the number of the runtime
error that ended it, its message on standard error (see quillon(6)).
)";
}

std::string_view quillonVersion() { return QUILLON_VERSION; }

std::string versionText() { return "quillon " + std::string(quillonVersion()) + "\n"; }

std::string usageErrorText(const std::string& what) {
  return "quillon: " + what + "\n" + usageText() + "Try 'quillon --help' for more.\n";
}

}  // namespace quillon
