// The quillon program's command line: what each argument list asks for, and
// the texts it prints.
#include "player/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {
namespace {

// The argument list excludes the program name: an empty list plays, and a lone "stories/demo" is
// taken as the folder.
PlayerCommandLine parse(const std::vector<std::string_view>& arguments) {
  return parsePlayerCommandLine(arguments);
}

TEST(PlayerCommandLine, ArgumentsGiveTheStoryFolderTheScaleOrAnotherAction) {
  // folder is nullopt when no folder is given, which differs from an empty name (""). scale 0
  // stands for no --scale given.
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    std::optional<std::string> folder;
    int32_t scale;
  };
  const Case cases[] = {
      // No arguments: the working directory at the desktop's scale, as before.
      {"Nothing", {}, CommandLineAction::Play, std::nullopt, 0},
      {"Folder", {"stories/demo"}, CommandLineAction::Play, "stories/demo", 0},
      {"ScaleThenFolder", {"--scale", "2", "demo"}, CommandLineAction::Play, "demo", 2},
      {"FolderThenScale", {"demo", "--scale=3"}, CommandLineAction::Play, "demo", 3},
      {"LargestScale", {"--scale", "16"}, CommandLineAction::Play, std::nullopt, 16},
      {"LastScaleWins", {"--scale", "2", "--scale", "1"}, CommandLineAction::Play, std::nullopt, 1},
      // After "--" a name that starts with a dash is a folder.
      {"DashFolder", {"--", "--help"}, CommandLineAction::Play, "--help", 0},
      {"DashDashFolder", {"--", "--"}, CommandLineAction::Play, "--", 0},
      {"LoneDashIsAFolder", {"-"}, CommandLineAction::Play, "-", 0},
      {"EmptyFolderName", {""}, CommandLineAction::Play, "", 0},
      // Help and version win over whatever else is there, even a bad option.
      {"Help", {"--help"}, CommandLineAction::PrintHelp, std::nullopt, 0},
      {"ShortHelp", {"-h"}, CommandLineAction::PrintHelp, std::nullopt, 0},
      {"HelpAfterFolder", {"demo", "--help"}, CommandLineAction::PrintHelp, "demo", 0},
      {"Version", {"--version"}, CommandLineAction::PrintVersion, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const PlayerCommandLine line = parse(c.arguments);
    // The parser's message is printed on failure, which shows a usage error's reason when a case
    // parsed wrongly.
    EXPECT_EQ(line.action, c.action) << c.name << ": " << line.message;
    // Folder and scale are compared only for Play. HelpAfterFolder's folder is listed but not
    // checked.
    if (c.action == CommandLineAction::Play) {
      EXPECT_EQ(line.storyFolder, c.folder) << c.name;
      EXPECT_EQ(line.scale, c.scale) << c.name;
    }
  }
}

// A command line the program does not understand must never play a story:
// each gives a usage error with a message naming what was wrong.
TEST(PlayerCommandLine, UnknownOptionsBadScalesAndSecondFoldersAreUsageErrors) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string message;
  };
  // --scale N and --scale=N share one number check: only digits, from 1 to 16 inclusive, with no
  // sign or fraction. A value too large for any integer is quoted back, not wrapped. Option names
  // are case-sensitive, so --Scale is unknown.
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"-x", "demo"}, "unknown option '-x'"},
      {{"demo", "--Scale", "2"}, "unknown option '--Scale'"},
      {{"--scale"}, "--scale needs a number"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16, not '0'"},
      {{"--scale", "17"}, "--scale takes a whole number from 1 to 16, not '17'"},
      {{"--scale", "1.5"}, "--scale takes a whole number from 1 to 16, not '1.5'"},
      {{"--scale", "-2"}, "--scale takes a whole number from 1 to 16, not '-2'"},
      {{"--scale", "+2"}, "--scale takes a whole number from 1 to 16, not '+2'"},
      {{"--scale="}, "--scale takes a whole number from 1 to 16, not ''"},
      {{"--scale", "99999999999999999999"},
       "--scale takes a whole number from 1 to 16, not '99999999999999999999'"},
      {{"one", "two"}, "one story folder at most, not also 'two'"},
  };
  for (const Case& c : cases) {
    const PlayerCommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, CommandLineAction::UsageError) << c.message;
    // The exact message is checked here; usageErrorText wraps it later.
    EXPECT_EQ(line.message, c.message);
  }
}

TEST(PlayerCommandLine, UsageErrorTextNamesTheFaultTheUsageAndTheHelp) {
  // The message gets the "quillon: " prefix, followed by the usage line and the hint, each ending
  // in a newline.
  EXPECT_EQ(usageErrorText("unknown option '-x'"),
            "quillon: unknown option '-x'\n"
            "Usage: quillon [--scale N] [STORY_FOLDER]\n"
            "Try 'quillon --help' for more.\n");
}

TEST(PlayerCommandLine, HelpStartsWithTheUsageAndNamesEveryOptionAndTheWindowKeys) {
  const std::string help = helpText();
  // rfind with position 0 can only match at the start, so this checks that the help text begins
  // with usageText.
  EXPECT_EQ(help.rfind(usageText(), 0), 0u) << help;
  for (const char* part : {"--scale N", "--help", "--version", "Alt+Enter", "close button",
                           "Escape", "Exit status: 0 after Escape; 64"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(PlayerCommandLine, VersionIsTheProjectsDottedVersion) {
  const std::string_view version = quillonVersion();
  // Exactly two dots and nothing but digits and dots, as in 1.4.0.
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string_view::npos) << version;
  // versionText adds the "quillon " prefix and a trailing newline to the bare version.
  EXPECT_EQ(versionText(), "quillon " + std::string(version) + "\n");
}

}  // namespace
}  // namespace quillon
