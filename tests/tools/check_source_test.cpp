// check reads page files line by line as an author wrote them: commas that
// split a line or end it, the menu line over the fifth text line, UTF-8 and
// byte-order marks, stray words in pictures. Each finding is given exactly,
// at the line and column an editor jumps to.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "story_analysis/report_format.h"
#include "story_analysis/story_check.h"
#include "support/story_fixture.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

using story_test::StoryFolder;

// The report's lines of the given kinds, in report order.
std::vector<std::string> reportLines(const StoryFolder& folder,
                                     const std::vector<std::string>& kinds) {
  tool::Story story(folder.root());
  const tool::CheckReport report = tool::checkStory(story);
  std::vector<std::string> lines;
  std::string text = tool::reportText(report, "story");
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    for (const std::string& kind : kinds) {
      if (line.ends_with("[" + kind + "]")) lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

// A page file whose first five lines are the usual title and choice lines.
std::string pageWith(const std::string& firstLine, const std::string& choiceLine,
                     const std::string& textLines) {
  return firstLine + "\n" + choiceLine + "\n,0,0,\n,0,0,\n,0,0,\n" + textLines;
}

struct SourceCase {
  const char* name;
  std::string page;                   // the bytes of pages/L000_000.mem
  std::vector<std::string> expected;  // the report lines about commas
};

const std::vector<std::string> kCommaKinds = {"comma-splits-field", "comma-at-line-end"};
constexpr const char* kTitleLine = "Start,3,2,good0302.VIS";
constexpr const char* kNoChoice = ",0,0,";

// An unquoted comma in a text line splits it and the menu may cover the
// rest: the most common mistake, silent in the player.
TEST(CheckSource, NamesEveryCommaThatSplitsOrEndsALineWithItsFix) {
  const std::vector<SourceCase> cases = {
      {"TextLine",
       pageWith(kTitleLine, kNoChoice, "One\nWater drips, somewhere.\n\n\n\n"),
       {"pages/L000_000.mem:7:12: warning: the comma splits the line: the player takes \"Water "
        "drips\" as text line 2 and \"somewhere.\" as text line 3, and every later field moves "
        "one place on; to keep the comma, write the line as: \"Water drips, somewhere.\" "
        "[comma-splits-field]"}},
      {"LastTextLine",
       pageWith(kTitleLine, kNoChoice, "\n\n\n\nBehind you, the beach.\n"),
       {"pages/L000_000.mem:10:11: warning: the comma splits the line: the player takes "
        "\"Behind you\" as text line 5 and \"the beach.\" as field 26, which the player never "
        "reads; to keep the comma, write the line as: \"Behind you, the beach.\" "
        "[comma-splits-field]"}},
      {"Title",
       pageWith("Hello, world,3,2,good0302.VIS", kNoChoice, "\n\n\n\n\n"),
       {"pages/L000_000.mem:1:6: warning: the comma splits the line: the player takes \"Hello\" "
        "as the title and \"world\" as the picture width, and every later field moves one place "
        "on; to keep the comma, write the line as: \"Hello, world\",3,2,good0302.VIS "
        "[comma-splits-field]"}},
      {"Label",
       pageWith(kTitleLine, "n,0,0,Go north, then east", "\n\n\n\n\n"),
       {"pages/L000_000.mem:2:15: warning: the comma splits the line: the player takes \"Go "
        "north\" as the label of choice 1 and \"then east\" as the key of choice 2, and every "
        "later field moves one place on; to keep the comma, write the line as: n,0,0,\"Go north, "
        "then east\" [comma-splits-field]"}},
      // The guide's own example had this: the comma was meant as punctuation.
      {"LineEndingInAComma",
       pageWith(kTitleLine, kNoChoice, "One\nA path leads north,\nThree\n\n\n"),
       {"pages/L000_000.mem:7:19: warning: the comma at the end of the line adds an empty field: "
        "the player reads text line 3 as empty, and every later field moves one place on; remove "
        "the comma, or if it belongs to the text, write the line as: \"A path leads north,\" "
        "[comma-at-line-end]"}},
      {"LabelLineEndingInAComma",
       pageWith(kTitleLine, "n,0,0,North,", "\n\n\n\n\n"),
       {"pages/L000_000.mem:2:12: warning: the comma at the end of the line adds an empty field: "
        "the player reads the key of choice 2 as empty, and every later field moves one place "
        "on; remove the comma, or if it belongs to the text, write the line as: n,0,0,\"North,\" "
        "[comma-at-line-end]"}},
      // Windows line ends: the same lines and columns.
      {"WindowsLineEnds",
       "Start,3,2,good0302.VIS\r\n,0,0,\r\n,0,0,\r\n,0,0,\r\n,0,0,\r\nA, B\r\n\r\n\r\n\r\n\r\n",
       {"pages/L000_000.mem:6:2: warning: the comma splits the line: the player takes \"A\" as "
        "text line 1 and \"B\" as text line 2, and every later field moves one place on; to keep "
        "the comma, write the line as: \"A, B\" [comma-splits-field]"}},
      {"AQuoteInTheLineCannotBeQuoted",
       pageWith(kTitleLine, kNoChoice, "Say \"hi\", then go\n\n\n\n\n"),
       {"pages/L000_000.mem:6:9: warning: the comma splits the line: the player takes \"Say "
        "\"hi\"\" as text line 1 and \"then go\" as text line 2, and every later field moves one "
        "place on; a quoted field cannot hold a double quote, so reword the text to do without "
        "the comma [comma-splits-field]"}},
      // What the guide recommends reports nothing: quoted commas, the empty
      // choice line, the title line's own commas.
      {"SoundPage",
       pageWith(kTitleLine, "\" \",0,0,Go on", "\"Well, well.\"\n\"A, B, C\"\n\n\n\n"),
       {}},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoryFolder folder;
    folder.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
    folder.writeFile("pages/L000_000.mem", c.page);
    EXPECT_EQ(reportLines(folder, kCommaKinds), c.expected);
  }
}

// The menu line is printed over the fifth text line; check says what it
// hides, with the keys that show the longest menu line.
TEST(CheckSource, WarnsWithTheTextTheMenuLineHidesOnTheFifthLine) {
  struct Case {
    const char* name;
    std::string fifthLine;
    std::string choices;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Covered",
       "The winds are calling you now",
       "n,0,0,North\nb,0,0,Back",
       {"pages/L000_000.mem:10:1: warning: the menu line \"n>North  b>Back\" is printed over "
        "text line 5 on row 24 and hides \"s are calling y\" (columns 14 to 28) of \"The winds "
        "are calling you now\"; leave the fifth line empty, or move its text to the lines above "
        "[menu-covers-line]"}},
      // No choice offered, no menu: the fifth line shows whole.
      {"NoMenu", "The end of the road", ",0,0,\n,0,0,", {}},
      {"EmptyFifthLine", "", "n,0,0,North\n,0,0,", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryFolder folder;
    folder.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
    folder.writeFile("pages/L000_000.mem", std::string(kTitleLine) + "\n" + c.choices +
                                               "\n,0,0,\n,0,0,\nOne\n\n\n\n" + c.fifthLine + "\n");
    EXPECT_EQ(reportLines(folder, {"menu-covers-line"}), c.expected);
  }
}

// Modern editors write UTF-8, which the player shows byte by byte through
// code page 437; a byte-order mark shows before the title.
TEST(CheckSource, ReportsUtf8LinesAndAByteOrderMarkWhereTheyAre) {
  StoryFolder folder;
  folder.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
  folder.writeFile(
      "pages/L000_000.mem",
      "\xEF\xBB\xBF" + pageWith(kTitleLine, kNoChoice,
                                "Plain\nCaf\xC3\xA9 au lait\n\n\n\xE2\x80\x9CHi\xE2\x80\x9D\n"));
  // A code page 437 byte that is no UTF-8 sequence is what the author meant.
  folder.writeFile("pages/L001_000.mem", pageWith(kTitleLine, kNoChoice, "Caf\x82\n\n\n\n\n"));
  EXPECT_EQ(
      reportLines(folder, {"byte-order-mark", "utf8-text"}),
      (std::vector<std::string>{
          "pages/L000_000.mem:1:1: warning: the file starts with a UTF-8 byte-order mark "
          "(bytes EF BB BF): the player shows it as \"\u2229\u2557\u2510\" at the start of "
          "the title; save the file without it (quillon-tool convert-utf8 removes it) "
          "[byte-order-mark]",
          "pages/L000_000.mem:7:4: warning: this line is written in UTF-8: the player shows "
          "\"Caf\u00e9 au lait\" as \"Caf\u251c\u2310 au lait\"; save the file in code page "
          "437 (quillon-tool convert-utf8 converts it) [utf8-text]",
          "pages/L000_000.mem:10:1: warning: this line is written in UTF-8: the player shows "
          "\"\u201cHi\u201d\" as \"\u0393\u00c7\u00a3Hi\u0393\u00c7\u00a5\"; save the file in "
          "code page 437 (quillon-tool convert-utf8 converts it) [utf8-text]",
      }));
}

// A word in a picture file reads as 0 (or never at all, after the values):
// it is told as what it is, where it is, not as a wrong size.
TEST(CheckSource, TellsAStrayWordInAPictureAsANonNumberAtItsPlace) {
  struct Case {
    const char* name;
    std::string picture;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"AmongTheValues",
       "4,2,1\n14,red,15\n",
       {"sprites/pict0302.VIS:2:4: warning: \"red\" is not a number: the player reads it as 0 for "
        "the pixel at row 2, column 2 (read as page 0's picture, 3 x 2) [not-a-number]"}},
      {"AfterTheValues",
       "4,2,1\n14,-1,15\nend\n",
       {"sprites/pict0302.VIS:3:1: warning: \"end\" is not a number; it comes after the 6 values, "
        "so the player never reads it (read as page 0's picture, 3 x 2) [not-a-number]"}},
      {"SeveralTellTheFirstAndCount",
       "4,x,1\n14,y,z\n",
       {"sprites/pict0302.VIS:1:3: warning: \"x\" is not a number: the player reads it as 0 for "
        "the pixel at row 1, column 2; 2 more fields are not a number (read as page 0's picture, "
        "3 x 2) [not-a-number]"}},
      // Forms the player reads as numbers are numbers.
      {"NumberForms", "4,&HF,1.0\n1e1,-1,\"15\"\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryFolder folder;
    folder.writeFile("sprites/pict0302.VIS", c.picture);
    folder.writeFile("pages/L000_000.mem",
                     pageWith("Start,3,2,pict0302.VIS", kNoChoice, "\n\n\n\n\n"));
    EXPECT_EQ(reportLines(folder, {"not-a-number", "extra-picture-values"}), c.expected);
  }
}

// Editors read "FILE:LINE:COLUMN: SEVERITY: MESSAGE"; scripts read the same
// place from the JSON report.
TEST(CheckCommand, PlacesFindingsAsCompilersDoInTextAndJson) {
  StoryFolder folder;
  folder.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
  folder.writeFile("pages/L000_000.mem",
                   pageWith(kTitleLine, "n,2,0,North", "One\nTwo, three\n\n\n\n"));
  const ChildResult text = runTool({"check", folder.root().string()});
  EXPECT_NE(text.stdoutBytes.find("pages/L000_000.mem:2:3: error: choice 1 (key n) leads to page "
                                  "2, whose file pages/L002_000.mem cannot be opened"),
            std::string::npos)
      << text.stdoutBytes;
  const ChildResult json = runTool({"check", folder.root().string(), "--format", "json"});
  const nlohmann::json report = nlohmann::json::parse(json.stdoutBytes);
  std::vector<std::tuple<std::string, int, int, int>> places;
  for (const auto& finding : report["findings"]) {
    places.emplace_back(finding["kind"], finding["line"].is_null() ? 0 : finding["line"].get<int>(),
                        finding["column"].is_null() ? 0 : finding["column"].get<int>(),
                        finding["field"].get<int>());
  }
  EXPECT_EQ(places, (std::vector<std::tuple<std::string, int, int, int>>{
                        {"missing-page-file", 2, 3, 6},
                        {"comma-splits-field", 7, 4, 22},
                    }));
}

}  // namespace
}  // namespace quillon::tool_test
