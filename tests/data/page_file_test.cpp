// Page files: their names, the fields loadPageFile reads, and the failure
// when a page file cannot be opened.
#include "data/page_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/record_reader.h"
#include "errors/runtime_error.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

using testing::ScratchFolder;

// Each name is built as L, then the page number plus 1000 as 32-bit decimal text cut to its last
// three characters, then an underscore, then the book number treated the same way, then .mem.
// Shorter text is kept whole. For example, 1500 gives 2500 and so "500". Page -995 gives 5 and so
// "5". Page -1100 gives -100, whose last three characters "100" drop the sign. Page -2147483648
// gives -2147482648, so "648".
TEST(PageFileNameTest, NamesTakeTheLastThreeCharactersOfTheNumberPlus1000) {
  struct Case {
    int32_t page;
    int32_t book;
    const char* name;
  };
  const std::vector<Case> cases = {
      {0, 0, "L000_000.mem"},
      {7, 0, "L007_000.mem"},
      {123, 0, "L123_000.mem"},
      {999, 0, "L999_000.mem"},
      {1000, 0, "L000_000.mem"},
      {1500, 0, "L500_000.mem"},
      {-1, 0, "L999_000.mem"},
      {-900, 0, "L100_000.mem"},
      {-901, 0, "L99_000.mem"},
      {-995, 0, "L5_000.mem"},
      {-1000, 0, "L0_000.mem"},
      {-1001, 0, "L-1_000.mem"},
      {-1010, 0, "L-10_000.mem"},
      {-1100, 0, "L100_000.mem"},
      // The sum wraps: 2147483647 + 1000 is -2147482649.
      {2147483647, 0, "L649_000.mem"},
      {2147482647, 0, "L647_000.mem"},
      {2147482648, 0, "L648_000.mem"},
      {-2147483648, 0, "L648_000.mem"},
      {5, 1, "L005_001.mem"},
      {5, -1001, "L005_-1.mem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(pageFileName(c.page, c.book), c.name);
  }
  // pageFilePath puts the name under the pages folder, joined with a backslash whatever the host
  // separator.
  EXPECT_EQ(pageFilePath(7, 0), "pages\\L007_000.mem");
  EXPECT_EQ(pageFilePath(-1001, 0), "pages\\L-1_000.mem");
}

// Only a quote that is the very last character is removed, and only one. A quote followed by a
// blank, an inner quote and a leading quote all stay, and an empty string stays empty.
TEST(PageFileNameTest, RemoveTrailingQuoteRemovesOneQuoteAtTheEndOnly) {
  struct Case {
    std::string text;
    std::string cleaned;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"\"", ""},
      {"Cave\"", "Cave"},
      {"Cave\"\"", "Cave\""},
      {"Ca\"ve", "Ca\"ve"},
      {"\"Cave", "\"Cave"},
      {"Cave", "Cave"},
      {"Cave\" ", "Cave\" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    removeTrailingQuote(text);
    EXPECT_EQ(text, c.cleaned);
  }
}

// Closing every slot after each test keeps the page slot from carrying an open file into the next
// test.
class PageFileTest : public ::testing::Test {
 protected:
  void TearDown() override { closeAllSlots(); }

  // loadPageFile leaves the page slot open just past the header and the four entry lines, so the
  // next five string reads are the page's text lines.
  std::vector<std::string> readTextLines() {
    std::vector<std::string> lines;
    for (int line = 1; line <= 5; ++line) lines.push_back(readString(kPageFileSlot));
    return lines;
  }

  ScratchFolder scratch_;
};

// The first line gives NM, XX, YY and F2. The next four lines fill indices 1 to 4 of DAS, DAI,
// DDAI and DDAS, and index 0 stays empty or zero. That makes 4 + 4 * 4 = 20 fields. The quoted
// blank keeps its blank as a key.
TEST_F(PageFileTest, TheExamplePageReadsItsTwentyFieldsAndLeavesTheTextLines) {
  scratch_.write("pages/L005_000.mem",
                 "Cave mouth,24,24,cave2424.VIS\n"
                 "n,7,0,Go north\n"
                 "s,8,-3,Go down\n"
                 "\" \",9,12,Go back\n"
                 ",0,0,\n"
                 "The cave opens before you.\n"
                 "Water drips somewhere.\n"
                 "A cold wind blows.\n"
                 "You hear a distant echo.\n"
                 "Which way?\n");
  PageFields fields;
  // A stale value checks that the load overwrites NM rather than keeping what was there.
  fields.NM = "stale";
  ASSERT_FALSE(loadPageFile(scratch_.root(), 5, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Cave mouth");
  EXPECT_EQ(fields.XX, 24);
  EXPECT_EQ(fields.YY, 24);
  EXPECT_EQ(fields.F2, "cave2424.VIS");
  EXPECT_EQ(fields.DAS, (std::array<std::string, 5>{"", "n", "s", " ", ""}));
  EXPECT_EQ(fields.DAI, (std::array<int32_t, 5>{0, 7, 8, 9, 0}));
  EXPECT_EQ(fields.DDAI, (std::array<int32_t, 5>{0, 0, -3, 12, 0}));
  EXPECT_EQ(fields.DDAS, (std::array<std::string, 5>{"", "Go north", "Go down", "Go back", ""}));
  EXPECT_EQ(readTextLines(), (std::vector<std::string>{
                                 "The cave opens before you.", "Water drips somewhere.",
                                 "A cold wind blows.", "You hear a distant echo.", "Which way?"}));
}

// An unquoted field keeps its quotes, and then one trailing quote is removed from NM, from the
// keys and from the labels, but not from F2 or the text lines. So Title"" becomes Title" and
// Both"" becomes Both". A quoted key such as "c" loses its quotes as a quoted field.
TEST_F(PageFileTest, TrailingQuotesLeaveTitleKeysAndLabelsButNotNamesOrText) {
  scratch_.write("pages/L001_000.mem",
                 "Title\"\",3,4,pic.VIS\"\n"
                 "a\",1,0,Label\"\n"
                 "b,2,0,Mid\"dle\n"
                 "\"c\",3,0,Both\"\"\n"
                 ",0,0,\n"
                 "Line one\"\nLine \"two\"\n\"Quoted\"\nplain\nlast\"\"\n");
  PageFields fields;
  ASSERT_FALSE(loadPageFile(scratch_.root(), 1, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Title\"");
  EXPECT_EQ(fields.F2, "pic.VIS\"");
  EXPECT_EQ(fields.DAS, (std::array<std::string, 5>{"", "a", "b", "c", ""}));
  EXPECT_EQ(fields.DDAS[1], "Label");
  EXPECT_EQ(fields.DDAS[2], "Mid\"dle");
  EXPECT_EQ(fields.DDAS[3], "Both\"");
  EXPECT_EQ(fields.DAI[3], 3);
  EXPECT_EQ(readTextLines().front(), "Line one\"");
}

// An inner quote in NM stays as it is. The last line is a quoted field, so it reads as five.
TEST_F(PageFileTest, TextLinesAndPictureNamesKeepTheirQuotes) {
  scratch_.write("pages/L002_000.mem",
                 "Ca\"ve,1,1,cave.VIS\"\n"
                 "k,1,0,x\nk,1,0,x\nk,1,0,x\nk,1,0,x\n"
                 "Line one\"\nLine \"two\"\nthree\"\"\nfour\n\"five\"\n");
  PageFields fields;
  ASSERT_FALSE(loadPageFile(scratch_.root(), 2, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Ca\"ve");
  EXPECT_EQ(fields.F2, "cave.VIS\"");
  EXPECT_EQ(readTextLines(),
            (std::vector<std::string>{"Line one\"", "Line \"two\"", "three\"\"", "four", "five"}));
}

// Fields past the end of the file read as empty or zero, and they overwrite the values put in
// beforehand. The short file's title still has its trailing quote removed.
TEST_F(PageFileTest, ShortAndEmptyPageFilesReadAsEndOfFileValues) {
  scratch_.write("pages/L003_000.mem", "Only a title\"\n");
  scratch_.write("pages/L004_000.mem", "");
  PageFields fields;
  fields.DAS[2] = "old";
  fields.DAI[4] = 77;
  ASSERT_FALSE(loadPageFile(scratch_.root(), 3, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Only a title");
  EXPECT_EQ(fields.XX, 0);
  EXPECT_EQ(fields.F2, "");
  EXPECT_EQ(fields.DAS[2], "");
  EXPECT_EQ(fields.DAI[4], 0);
  EXPECT_EQ(readTextLines(), std::vector<std::string>(5, ""));

  // An empty page file also succeeds, with every field empty or zero.
  ASSERT_FALSE(loadPageFile(scratch_.root(), 4, 0, fields).failed());
  EXPECT_EQ(fields.NM, "");
  EXPECT_EQ(fields.YY, 0);
  EXPECT_EQ(fields.DDAS[1], "");
}

// Each page entry closes slot 1 first, so loading page after page (and the
// same page again) always starts at the first field.
TEST_F(PageFileTest, LoadingAgainReopensSlotOne) {
  scratch_.write("pages/L000_000.mem", "Start,1,2,a.VIS\nn,7,0,North\n");
  scratch_.write("pages/L007_000.mem", "Seven,3,4,b.VIS\n");
  PageFields fields;
  ASSERT_FALSE(loadPageFile(scratch_.root(), 0, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Start");
  ASSERT_FALSE(loadPageFile(scratch_.root(), 7, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Seven");
  EXPECT_EQ(fields.XX, 3);
  // Page 1000 maps to the same L000_000.mem as page 0. DAS[1] reads "n" again even though page 7,
  // which has only a header, cleared it in between.
  ASSERT_FALSE(loadPageFile(scratch_.root(), 1000, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Start");
  EXPECT_EQ(fields.DAS[1], "n");
}

// The folder and the file are written with other letter cases than the path loadPageFile builds.
TEST_F(PageFileTest, PagesAreFoundWhateverTheLetterCaseOfTheFolderAndName) {
  scratch_.write("Pages/l009_000.MEM", "Nine,1,1,n.VIS\n");
  PageFields fields;
  ASSERT_FALSE(loadPageFile(scratch_.root(), 9, 0, fields).failed());
  EXPECT_EQ(fields.NM, "Nine");
}

// The failed open is returned as the page entry's failure: error 2 at the
// open of the page file, which the abort message names as location 47. The
// slot the earlier page held is free, so nothing of it is read any more.
TEST_F(PageFileTest, AnUnopenablePageFileFailsAtLocation47) {
  // Page 5 has no file, and page 2's name is a folder. Both must fail as a missing file.
  scratch_.write("pages/L001_000.mem", "One\nTwo\n");
  scratch_.makeFolder("pages/L002_000.mem");
  const std::string expectedMessage =
      "\nAborting due to runtime error 2 (file not found) at line 47 of Quillon::()\n\n";
  // The module and function names set here are the ones the abort message prints.
  setModuleName(kModuleName);
  setFunctionName("");
  for (int32_t page : {5, 2}) {
    SCOPED_TRACE(page);
    PageFields fields;
    // Page 1 is loaded first so that the page slot holds an open file when the failing load comes.
    ASSERT_FALSE(loadPageFile(scratch_.root(), 1, 0, fields).failed());
    const StepResult result = loadPageFile(scratch_.root(), page, 0, fields);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.error(), 2);
    EXPECT_EQ(result.step(), GuardedStep::OpenPageFile);
    EXPECT_EQ(abortMessage(result.error(), result.location()), expectedMessage);
    EXPECT_EQ(readString(kPageFileSlot), "");
  }
}

}  // namespace
}  // namespace quillon
