#pragma once
// The quillon program's command line: quillon [--scale N] [STORY_FOLDER],
// --help and --version. Without arguments it plays the story in the working
// directory, as it always has.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillon {

// The exit status of a command line the program does not understand
// (EX_USAGE of BSD's sysexits.h).
inline constexpr int32_t kUsageStatus = 64;
// The exit status when the story folder named is not a folder (EX_NOINPUT).
inline constexpr int32_t kNoStoryFolderStatus = 66;

enum class CommandLineAction {
  Play,          // play the story
  PrintHelp,     // print helpText() to standard output, status 0
  PrintVersion,  // print versionText() to standard output, status 0
  UsageError,    // print `message` and usageText() to standard error, kUsageStatus
};

struct PlayerCommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::optional<std::string> storyFolder;  // none: the working directory
  int32_t scale = 0;                       // 0: the desktop's own scale factor
  std::string message;                     // for a usage error: what was wrong, one line
};

// The arguments after the program's name.
PlayerCommandLine parsePlayerCommandLine(std::span<const std::string_view> arguments);

// The project's version, "0.1.0".
std::string_view quillonVersion();

std::string usageText();
std::string helpText();
std::string versionText();
// "quillon: <what>\n" followed by the usage and a pointer to --help.
std::string usageErrorText(const std::string& what);

}  // namespace quillon
