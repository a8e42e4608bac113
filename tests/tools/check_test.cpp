// check: every kind of problem found, where it is, with the keys that lead
// there; nothing found in a sound story.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "story_analysis/story_check.h"
#include "support/story_fixture.h"
#include "support/test_host.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

using story_test::ChoiceText;
using story_test::PageText;
using story_test::StoryFolder;
using tool::CheckReport;
using tool::Finding;
using tool::Severity;

// Six values, one for each pixel of a picture whose name says 3 x 2 (the 0302 in good0302.VIS).
// check reports nothing about them.
const std::vector<int32_t> kClean3x2 = {4, 2, 1, 14, -1, 15};

// The arguments go in the page file's order for a choice: key, target page, condition, label.
ChoiceText choice(std::string key, int64_t target, int64_t condition, std::string label) {
  return {std::move(key), target, condition, std::move(label)};
}

// Runs the same analysis as the check command, in this process, without the exploration limit that
// the cut-short test passes.
CheckReport check(const StoryFolder& folder) {
  tool::Story story(folder.root());
  return tool::checkStory(story);
}

// Returns the first finding in report order that matches kind, file and field, or nullptr. Field 0
// is used for findings about a whole page or file.
const Finding* find(const CheckReport& report, const std::string& kind, const std::string& file,
                    int64_t field) {
  for (const Finding& finding : report.findings) {
    if (finding.kind == kind && finding.file == file && finding.field == field) return &finding;
  }
  return nullptr;
}

// One line per finding, printed by a failing assertion so that the whole report shows.
std::string allFindings(const CheckReport& report) {
  std::string text;
  for (const Finding& f : report.findings) {
    text += f.file + " " + std::to_string(f.field) + " " + f.kind + ": " + f.message +
            (f.keys ? " [keys " + *f.keys + "]" : "") + "\n";
  }
  return text;
}

// One story with every problem check looks for, each on a page of its own
// where possible, and reached by the shortest keys given below.
void writeFaultyStory(StoryFolder& folder) {
  folder.writePicture("good0302.VIS", kClean3x2, 3);
  // Two values short of a 3 x 2 picture, so the report says 2 pixels are missing.
  folder.writePicture("shrt0302.VIS", {4, 2, 1, 14}, 3);            // 4 of 6 values
  folder.writePicture("colr0302.VIS", {4, 300, 1, 14, -1, 15}, 3);  // 300 is no colour

  // Page 0 offers four choices. b leads to page 2, which is never written. c leads to page 1500,
  // beyond the page range. The keys in the expectations are the shortest paths from here: ax
  // reaches page 4 through page 1's first x.
  PageText start = smallPage("Start");
  start.choices = {choice("a", 1, 0, "One"), choice("b", 2, 0, "Two"), choice("c", 1500, 0, "Far"),
                   choice("d", 3, 0, "Three")};
  folder.writePage(0, start);

  // Page 1 has a 45-character title, a 39-character first text line and a 45-character fifth line.
  // Two choices share key x, so the second one, to page 8, can never be taken. The third choice
  // has an empty key.
  PageText one = smallPage(std::string(45, 'T'), "shrt0302.VIS");
  one.lines[0] = std::string(39, 'L');
  one.lines[4] = std::string(45, 'F');
  one.choices = {choice("x", 4, 0, "Four"), choice("x", 8, 0, "Eight"), choice("", 0, 0, "Ghost"),
                 choice("e", 0, 0, "Back")};
  folder.writePage(1, one);

  // The page file gives 5 x 5, but the picture name says 3 x 2. The report expects the player to
  // go by the name.
  PageText three = smallPage("Three", "colr0302.VIS");
  three.width = 5;  // the name says 3 x 2
  three.height = 5;
  three.choices = {choice("m", 5, 0, std::string(40, 'M')), choice("n", 8, 0, "End"),
                   choice("o", 6, 0, "Six"), choice("", 0, 0, "")};
  folder.writePage(3, three);

  // Reached by a then x. The picture it names is never written.
  folder.writePage(4, smallPage("Four", "gone0302.VIS"));  // no such picture

  PageText five = smallPage("Five");
  // Condition 1500 lies beyond the visit table, reached by keys d then m.
  five.choices[0] = choice("q", 0, 1500, "Q");
  folder.writePage(5, five);

  PageText six = smallPage("Six");
  // Page 7 is only named by this condition and is reached by no choice, so the choice is never
  // offered. The check expects page 6, reached by d then o, to be a dead end.
  six.choices[0] = choice("k", 0, 7, "Needs seven");  // page 7 is never visited
  folder.writePage(6, six);

  PageText seven = smallPage("Seven");
  // A key of two characters cannot be typed as one key code.
  seven.choices[0] = choice("yy", 0, 0, "Two letters");
  folder.writePage(7, seven);

  PageText end = smallPage("The end");
  // The comma turns five text lines into six fields, so "Last line" lands in field 26.
  end.lines = {"Hello, world", "", "", "", "Last line"};  // the comma splits the first line
  folder.writePage(8, end);
}

struct Expected {
  const char* kind;
  const char* file;
  int64_t field;
  Severity severity;
  const char* keys;     // nullptr: none given
  const char* message;  // the whole message, or a part of it
};

// Part looks for the expected text anywhere in the message. Whole needs the message to be equal to
// it.
enum class MessageMatch { Part, Whole };

// Each expected finding is in the report with its severity, message and keys.
void expectFindings(const CheckReport& report, const std::vector<Expected>& expected,
                    MessageMatch match) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.kind) + " in " + e.file + " field " + std::to_string(e.field));
    const Finding* finding = find(report, e.kind, e.file, e.field);
    // An ASSERT failure returns from this helper, so the expected findings after it in this call
    // are not checked.
    ASSERT_NE(finding, nullptr) << allFindings(report);
    EXPECT_EQ(finding->severity, e.severity);
    if (match == MessageMatch::Whole) {
      EXPECT_EQ(finding->message, e.message);
    } else {
      EXPECT_NE(finding->message.find(e.message), std::string::npos) << finding->message;
    }
    // A null keys entry leaves the finding's keys unchecked. It does not require that the finding
    // has none.
    if (e.keys != nullptr) {
      ASSERT_TRUE(finding->keys.has_value());
      EXPECT_EQ(*finding->keys, e.keys);
    }
  }
}

TEST(CheckStory, FindsEveryKindOfProblemWithItsFileFieldAndKeys) {
  StoryFolder folder;
  writeFaultyStory(folder);
  const CheckReport report = check(folder);

  // Each field below follows the numbering of Expected. For example, target-out-of-range at 14 is
  // the target of choice 3 (key c), and same-key at 9 is the key of choice 2.
  const std::vector<Expected> expected = {
      {"missing-page-file", "pages/L000_000.mem", 10, Severity::Error, "b",
       "Aborting due to runtime error 2 (file not found) at line 47"},
      {"target-out-of-range", "pages/L000_000.mem", 14, Severity::Error, "c",
       "at line 47"},  // page 1500 reads L500_000.mem, which is missing
      {"missing-picture", "pages/L004_000.mem", 4, Severity::Error, "ax", "at line 94"},
      {"condition-out-of-range", "pages/L005_000.mem", 7, Severity::Error, "dm",
       "runtime error 6 (out of bounds array access) at line 62"},
      {"unreachable-page", "pages/L007_000.mem", 0, Severity::Warning, nullptr, "page 7"},
      {"dead-end", "pages/L006_000.mem", 0, Severity::Warning, "do", "only Escape"},
      {"never-offered", "pages/L006_000.mem", 7, Severity::Warning, nullptr, "page 7"},
      {"ending", "pages/L008_000.mem", 0, Severity::Note, "dn", "ending"},
      {"same-key", "pages/L001_000.mem", 9, Severity::Warning, "a", "can never be taken"},
      {"empty-key", "pages/L001_000.mem", 13, Severity::Warning, nullptr, "\">Ghost\""},
      {"unusable-key", "pages/L007_000.mem", 5, Severity::Warning, nullptr, "\"yy\""},
      {"short-picture", "sprites/shrt0302.VIS", 5, Severity::Warning, nullptr,
       "missing 2 pixels in colour 0"},
      {"colour-out-of-range", "sprites/colr0302.VIS", 2, Severity::Warning, nullptr,
       "draws colour 44"},
      {"size-from-name", "pages/L003_000.mem", 2, Severity::Warning, nullptr,
       "ignores the width and height 5 x 5"},
      {"title-too-long", "pages/L001_000.mem", 1, Severity::Warning, nullptr,
       "from column 40 of row 2 and wraps it into rows 3 to 4"},
      {"text-too-long", "pages/L001_000.mem", 21, Severity::Warning, nullptr,
       "columns 2 to 40 of row 20"},
      {"text-too-long", "pages/L001_000.mem", 25, Severity::Warning, nullptr,
       "scrolls the whole screen up by 1 row"},
      {"extra-page-fields", "pages/L008_000.mem", 26, Severity::Warning, nullptr,
       "1 more field after field 25, from \"Last line\""},
      {"menu-cut", "pages/L003_000.mem", 8, Severity::Warning, "d",
       "\"m>MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM..\""},  // 2 + 36 + 2
  };
  expectFindings(report, expected, MessageMatch::Part);
  // complete means the exploration was not cut short, so unreachable-page and never-offered
  // findings can be trusted.
  EXPECT_TRUE(report.complete);
}

TEST(CheckStory, ReportsNothingOnASoundStoryAndExitsZero) {
  StoryFolder folder;
  folder.writePicture("good0302.VIS", kClean3x2, 3);
  PageText start = smallPage("Start");
  start.choices[0] = choice("n", 1, 0, "North");
  // The key is quoted so that the space survives as the key itself.
  start.choices[1] = choice(story_test::quoted(" "), 1, 0, "Space too");
  // An empty label is allowed, and check reports nothing for this hidden key.
  start.choices[2] = choice("h", 1, 0, "");  // a hidden key is allowed
  folder.writePage(0, start);
  PageText north = smallPage("North");
  north.choices[0] = choice("s", 0, 0, "South");
  // The condition names page 1 itself, which counts as visited while it is shown, so the choice is
  // offered.
  north.choices[1] = choice("t", 1, 1, "Stay");
  folder.writePage(1, north);

  const CheckReport report = check(folder);
  EXPECT_TRUE(report.findings.empty()) << allFindings(report);
  // Only pages 0 and 1 are written, and both are reached, in this order.
  EXPECT_EQ(report.reachedPages, (std::vector<int32_t>{0, 1}));

  // Runs the tool as a child process, so the exit status is the one the command really gives.
  const ChildResult run = runTool({"check", folder.root().string()});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, tool::kExitOk) << run.stdoutBytes << run.stderrBytes;
}

// Edge cases of page numbers and conditions that only the player's own
// rules get right.
TEST(CheckStory, JudgesPageNumbersAndConditionsAsThePlayerDoes) {
  struct Case {
    const char* name;
    ChoiceText startChoice;   // choice 1 of page 0
    ChoiceText secondChoice;  // choice 1 of page 1
    const char* kind;         // expected finding, or "" for none
    const char* file;
    int64_t field;
    const char* inMessage;
  };
  // Each case sets choice 1 of pages 0 and 1 and expects one finding, or none.
  const std::vector<Case> cases = {
      // A not-visited condition on the page itself is never met: it counts as visited.
      {"NotVisitedConditionOnTheCurrentPage", choice("n", 1, 0, "North"),
       choice("b", 0, -1, "Back"), "never-offered", "pages/L001_000.mem", 7,
       "the page shown counts as visited"},
      // Page 1000 has a visit count and shows page 0's file: no error.
      {"PageThousandIsNoError", choice("n", 1000, 0, "Far"), choice("b", 0, 0, "Back"), "", "", 0,
       ""},
      // Page -1 reads L999_000.mem, which exists here, then fails its visit count.
      {"NegativeTargetReadsAnotherPagesFile", choice("n", -1, 0, "Below"),
       choice("b", 0, 0, "Back"), "target-out-of-range", "pages/L000_000.mem", 6,
       "reads the page file pages/L999_000.mem and stops: \"Aborting due to runtime "
       "error 6 (out of bounds array access) at line 83"},
      // A condition's range is checked even when another choice would do.
      {"ConditionBeyondTheTableOnAnyChoice", choice("n", 1, 0, "North"),
       choice("b", 0, -1001, "Back"), "condition-out-of-range", "pages/L001_000.mem", 7,
       "at line 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryFolder folder;
    folder.writePicture("good0302.VIS", kClean3x2, 3);
    // Choice 2 of page 0 always leads to page 1, so page 1 is reached whatever the case's first
    // choice does.
    PageText start = smallPage("Start");
    start.choices[0] = c.startChoice;
    start.choices[1] = choice("z", 1, 0, "One");
    folder.writePage(0, start);
    PageText one = smallPage("One");
    one.choices[0] = c.secondChoice;
    one.choices[1] = choice("r", 0, 0, "Restart");
    folder.writePage(1, one);
    // Page 999 is written so that target -1 finds the file L999_000.mem and fails only later, on
    // its visit count.
    PageText last = smallPage("Last");
    last.choices[0] = choice("r", 0, 0, "Restart");
    folder.writePage(999, last);
    const CheckReport report = check(folder);
    std::vector<Finding> problems;
    // unreachable-page is left out because page 999 is reached only in the negative-target case.
    for (const Finding& f : report.findings) {
      if (f.kind != "unreachable-page") problems.push_back(f);
    }
    // An empty kind means no finding other than unreachable-page is allowed.
    if (std::string(c.kind).empty()) {
      EXPECT_TRUE(problems.empty()) << allFindings(report);
      continue;
    }
    const Finding* finding = find(report, c.kind, c.file, c.field);
    ASSERT_NE(finding, nullptr) << allFindings(report);
    EXPECT_NE(finding->message.find(c.inMessage), std::string::npos) << finding->message;
  }
}

TEST(CheckStory, TellsThatAConditionOnAPageForgottenAtRestartIsNeverOffered) {
  StoryFolder folder;
  folder.writePicture("good0302.VIS", kClean3x2, 3);
  PageText start = smallPage("Start");
  start.choices[0] = choice("n", 1, 0, "North");
  // Going from page 1 back to page 0 restarts the visits, so page 1 is never visited while page 0
  // is shown. Field 11 is the condition of this choice 2.
  start.choices[1] = choice("b", 1, 1, "Boat");  // page 1 is forgotten on the way back
  folder.writePage(0, start);
  PageText one = smallPage("One");
  one.choices[0] = choice("h", 0, 0, "Home");
  folder.writePage(1, one);
  const CheckReport report = check(folder);
  const Finding* finding = find(report, "never-offered", "pages/L000_000.mem", 11);
  ASSERT_NE(finding, nullptr) << allFindings(report);
  EXPECT_NE(finding->message.find("page 1 has never been visited when page 0 is shown"),
            std::string::npos);
}

TEST(CheckStory, AMissingBackgroundStopsEverything) {
  // Without the background picture, the missing background is the only finding, and nothing else
  // is checked.
  StoryFolder folder(/*withBackground=*/false);
  folder.writePicture("good0302.VIS", kClean3x2, 3);
  folder.writePage(0, smallPage("Start"));
  const CheckReport report = check(folder);
  ASSERT_EQ(report.findings.size(), 1u) << allFindings(report);
  EXPECT_EQ(report.findings[0].kind, "missing-background");
  EXPECT_EQ(report.findings[0].file, "sprites/bkgd2424.VIS");
  EXPECT_NE(report.findings[0].message.find("at line 32"), std::string::npos);
}

TEST(CheckStory, AMissingStartPageIsReportedOnItsFile) {
  StoryFolder folder;
  // The folder holds no page at all, so the finding is about page 0's file as a whole, at field 0.
  const CheckReport report = check(folder);
  const Finding* finding = find(report, "missing-page-file", "pages/L000_000.mem", 0);
  ASSERT_NE(finding, nullptr) << allFindings(report);
  EXPECT_NE(finding->message.find("cannot start"), std::string::npos);
}

TEST(CheckCommand, ExitsOneWithFindingsAndWritesJsonForMachines) {
  StoryFolder folder;
  writeFaultyStory(folder);
  const ChildResult run = runTool({"check", folder.root().string(), "--format", "json"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, tool::kExitFindings) << run.stderrBytes;
  const nlohmann::json report = nlohmann::json::parse(run.stdoutBytes);
  // The faulty story has four expected errors: missing page file, target out of range, missing
  // picture and condition out of range.
  EXPECT_GE(report["counts"]["error"].get<int>(), 4);
  bool sawMissingPage = false;
  for (const auto& finding : report["findings"]) {
    if (finding["kind"] == "missing-page-file") {
      sawMissingPage = true;
      EXPECT_EQ(finding["file"], "pages/L000_000.mem");
      EXPECT_EQ(finding["field"], 10);
      EXPECT_EQ(finding["keys"], "b");
      EXPECT_EQ(finding["severity"], "error");
    }
  }
  EXPECT_TRUE(sawMissingPage);
}

// Field 10 is the target of choice 2, on line 3 after "b,".
TEST(CheckCommand, TextReportNamesFileLineColumnAndKeys) {
  StoryFolder folder;
  writeFaultyStory(folder);
  const ChildResult run = runTool({"check", folder.root().string()});
  EXPECT_EQ(run.exitStatus, tool::kExitFindings);
  // The finding's line is followed by its keys on a line indented by four spaces.
  const std::string line =
      "pages/L000_000.mem:3:3: error: choice 2 (key b) leads to page 2, "
      "whose file pages/L002_000.mem cannot be opened (no such file): the player stops: "
      "\"Aborting due to "
      "runtime error 2 (file not found) at line 47 of Quillon::()\" (exit status 2); fix: Give "
      "every page that a choice leads to a readable page file, or correct the choice's target. "
      "[missing-page-file]\n"
      "    keys: b\n";
  EXPECT_NE(run.stdoutBytes.find(line), std::string::npos) << run.stdoutBytes;
  // The summary counts the same four errors.
  EXPECT_NE(run.stdoutBytes.find(": 4 errors, "), std::string::npos) << run.stdoutBytes;
}

// Every picture or page file that the player would refuse is reported with
// the reason, decided by the player's own file layer: stories come from
// strangers and may hold links, folders or paths that climb out.
TEST(CheckStory, NamesTheReasonForEveryFileThePlayerRefuses) {
  StoryFolder folder;
  // The pictures and page outside the story folder are where the links lead.
  const std::filesystem::path outside = story_test::makeTemporaryDirectory("quillon-outside");
  std::ofstream(outside / "x.pic") << "1,2,3\n4,5,6\n";
  std::ofstream(outside / "page.mem") << "Outside,3,2,good0302.VIS\n";
  const std::filesystem::path sprites = folder.root() / "sprites";
  const std::filesystem::path pages = folder.root() / "pages";
  folder.writePicture("good0302.VIS", kClean3x2, 3);
  // A folder named like a picture is refused as not a regular file.
  std::filesystem::create_directories(sprites / "fold0302.VIS");
  // Three links are made: one to a picture outside, one for page 4's file to a page outside, and
  // one that points to itself. If any of them fails, the outside folder is removed before
  // skipping.
  if (!makeSymbolicLink(outside / "x.pic", sprites / "out0302.VIS") ||
      !makeSymbolicLink(outside / "page.mem", pages / "L004_000.mem") ||
      !makeSymbolicLink("loop0302.VIS", sprites / "loop0302.VIS")) {
    std::filesystem::remove_all(outside);
    GTEST_SKIP() << "this host makes no symbolic links that lead out or round in a loop";
  }

  PageText start = smallPage("Start");
  start.choices = {choice("a", 1, 0, "Up"), choice("b", 2, 0, "Out"), choice("c", 3, 0, "Folder"),
                   choice("d", 4, 0, "Far")};
  folder.writePage(0, start);
  // The backslashes are reported as separators, as sprites/../../x.pic.
  folder.writePage(1, smallPage("Up", "..\\..\\x.pic"));
  folder.writePage(2, smallPage("Out", "out0302.VIS"));
  folder.writePage(3, smallPage("Folder", "fold0302.VIS"));
  // A folder in place of a page file. Page 5 is never reached, so it is a warning rather than an
  // error.
  std::filesystem::create_directories(pages / "L005_000.mem");  // never reached
  folder.writePage(6, smallPage("Loop", "loop0302.VIS"));       // never reached

  const CheckReport report = check(folder);
  // Removed before the assertions, because an ASSERT failure in expectFindings returns early and
  // would otherwise leave the folder behind.
  std::filesystem::remove_all(outside);
  const std::vector<Expected> expected = {
      {"missing-picture", "pages/L001_000.mem", 4, Severity::Error, "a",
       "the picture sprites/../../x.pic cannot be opened (its \"..\" climbs above the story "
       "folder); entering page 1, the player stops: \"Aborting due to runtime error 2 (file not "
       "found) at line 94 of Quillon::()\" (exit status 2); fix: Put the picture the page file "
       "names into sprites/, readable, or correct the "
       "name."},
      {"missing-picture", "pages/L002_000.mem", 4, Severity::Error, "b",
       "the picture sprites/out0302.VIS cannot be opened (a symbolic link on its way leads "
       "outside the story folder); entering page 2, the player stops: \"Aborting due to runtime "
       "error 2 (file not found) at line 94 of Quillon::()\" (exit status 2); fix: Put the picture "
       "the page file names into sprites/, readable, or correct the "
       "name."},
      {"missing-picture", "pages/L003_000.mem", 4, Severity::Error, "c",
       "the picture sprites/fold0302.VIS cannot be opened (not a regular file); entering page 3, "
       "the player stops: \"Aborting due to runtime error 2 (file not found) at line 94 of "
       "Quillon::()\" (exit status 2); fix: Put the picture the page file names into sprites/, "
       "readable, or correct the "
       "name."},
      {"missing-page-file", "pages/L000_000.mem", 18, Severity::Error, "d",
       "choice 4 (key d) leads to page 4, whose file pages/L004_000.mem cannot be opened (a "
       "symbolic link on its way leads outside the story folder): the player stops: \"Aborting "
       "due to runtime error 2 (file not found) at line 47 of Quillon::()\" (exit status 2); fix: "
       "Give every page that a choice leads to a readable page file, or correct the "
       "choice's target."},
      {"missing-page-file", "pages/L005_000.mem", 0, Severity::Warning, nullptr,
       "page 5's file pages/L005_000.mem cannot be opened (not a regular file); page 5 is never "
       "reached, but if it were, the player would stop there"},
      {"missing-picture", "pages/L006_000.mem", 4, Severity::Warning, nullptr,
       "the picture sprites/loop0302.VIS cannot be opened (its symbolic links go round in a "
       "loop); page 6 is never reached, but if it were, the player would stop there"},
  };
  // Whole matching checks each reason word for word, together with the player's stop message.
  expectFindings(report, expected, MessageMatch::Whole);
}

// A story too large to explore whole must not be said to have unreachable
// pages it was not explored far enough to reach.
TEST(CheckStory, AnExplorationCutShortSaysSoAndClaimsNoUnreachablePages) {
  StoryFolder folder;
  writeFaultyStory(folder);
  tool::Story story(folder.root());
  // A limit of 2 stops the exploration before the faulty story is fully explored.
  const CheckReport report = tool::checkStory(story, 2);
  EXPECT_FALSE(report.complete);
  // The cut-short exploration is reported once, on the start page's file, at field 0.
  EXPECT_NE(find(report, "analysis-incomplete", "pages/L000_000.mem", 0), nullptr)
      << allFindings(report);
  for (const Finding& finding : report.findings) {
    // Neither unreachable-page nor never-offered may be claimed, since both depend on having seen
    // every reachable page.
    EXPECT_NE(finding.kind, "unreachable-page");
    EXPECT_NE(finding.kind, "never-offered");
  }
}

TEST(CheckCommand, UsageErrorsExitTwo) {
  // The cases are: no folder, a folder that does not exist, an unknown format, an unknown command,
  // and no arguments at all.
  const std::vector<std::vector<std::string>> usages = {
      {"check"},
      {"check", "/nonexistent-story-folder"},
      {"check", ".", "--format", "xml"},
      {"frobnicate"},
      {},
  };
  for (const auto& arguments : usages) {
    const ChildResult run = runTool(arguments);
    // Each run has to exit normally, not from a signal, before its status means anything.
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, tool::kExitUsage) << run.stderrBytes;
  }
}

}  // namespace
}  // namespace quillon::tool_test
