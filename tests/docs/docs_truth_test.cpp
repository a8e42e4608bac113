// The developers' pages stay true to the code: a newcomer follows the key
// press through the files and functions they name, so a rename that leaves
// a page behind must fail here, naming the page and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "docs/docs_check.h"
#include "support/story_fixture.h"

namespace quillon::docs_check {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(QUILLON_TEST_SOURCE_DIR).parent_path();

std::string joined(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& finding : findings) text += "\n  " + finding;
  return text;
}

TEST(DocumentedNames, ArchitectureAndContributingNameOnlyFilesAndFunctionsThatExist) {
  for (const char* page : {"docs/architecture.md", "CONTRIBUTING.md"}) {
    const std::vector<std::string> findings = checkPage(kSources, page);
    EXPECT_TRUE(findings.empty()) << "update the page with the code:" << joined(findings);
  }
}

// A step added to the table of error locations needs its row in the
// architecture: where it is raised.
TEST(DocumentedNames, ArchitectureSaysWhereEveryGuardedStepIsRaised) {
  const std::vector<std::string> findings = unnamedGuardedSteps(kSources, "docs/architecture.md");
  EXPECT_TRUE(findings.empty()) << joined(findings);
}

// The story state's short names are the format's own and stay; what each
// means is said where it is declared.
TEST(DocumentedNames, EveryShortUpperCaseNameInAHeaderSaysWhatItMeans) {
  const std::vector<std::string> findings = uncommentedShortNames(kSources);
  EXPECT_TRUE(findings.empty()) << joined(findings);
}

// The checks themselves, on a small tree with a page that names what exists
// and what does not: a check that let a stale name through would guard
// nothing, and one that cried wolf at commands, globs or build outputs would
// be switched off.
class DocsCheckOnATree : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void write(const fs::path& relative, std::string_view text) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path root_ = story_test::makeTemporaryDirectory("quillon-docs");
};

TEST_F(DocsCheckOnATree, NamesExactlyTheStaleFilesFunctionsAndLinksOfAPage) {
  write("src/core/wait.cpp", "void waitForKey() { pollKey(); }\n");
  write("src/core/queue.cpp",
        "std::string pollKey() { return {}; }\nstruct Window { void present(); };\n"
        "enum class Step { Open, Close };\n");
  write("scripts/run.sh", "#!/bin/sh\n");
  write("docs/guide.md", "# Guide\n");
  write("docs/page.md",
        "# Page\n"
        "Files: `src/core/wait.cpp`, `src/core/gone.cpp`, the folder `src/core/`, `src/lost/`.\n"
        "Bare names: `queue.cpp` and `missing.h`; a glob `*_win32.cpp`, a build output\n"
        "`build/tools/quillon-tool` and a `<name>.actual.png` are not names.\n"
        "Functions: `waitForKey()`, `Window::present()`, `vanished()`, `Ghost::present()`.\n"
        "Values: `Step::Open`, `Step::Opened`.\n"
        "Links: [guide](guide.md), [anchor](guide.md#top), [web](https://example.org), "
        "[old](old.md).\n"
        "\n"
        "```\n"
        "scripts/run.sh --fast\n"
        "cmake -S . -B build && scripts/gone.sh\n"
        "```\n"
        "\n"
        "| Step | File | Functions |\n"
        "|---|---|---|\n"
        "| wait | `src/core/wait.cpp` | `waitForKey()`, `pollKey()` |\n"
        "| queue | `src/core/queue.cpp` | `waitForKey()`, `Step::Close`, `unheardOf()` |\n"
        "| both | `src/core/wait.cpp`, `src/core/queue.cpp` | `present()` |\n"
        "Inline command: `cmake -P src/core/none.cmake`.\n"
        "\n"
        "    scripts/run.sh <folder> && scripts/lost.sh\n");
  const std::vector<std::string> expected = {
      "docs/page.md:2: no file or folder src/core/gone.cpp",
      "docs/page.md:2: no file or folder src/lost/",
      "docs/page.md:3: no file named missing.h in the tree",
      "docs/page.md:5: vanished() is not found in the sources",
      "docs/page.md:5: Ghost::present() is not found in the sources",
      "docs/page.md:6: Step::Opened is not found in the sources",
      "docs/page.md:7: link to old.md: no such file",
      "docs/page.md:11: no file or folder scripts/gone.sh",
      // Said once: a name found nowhere is not also missing from its row's file.
      "docs/page.md:17: unheardOf() is not found in the sources",
      "docs/page.md:17: waitForKey() is not in src/core/queue.cpp, the file its row names",
      "docs/page.md:19: no file or folder src/core/none.cmake",
      "docs/page.md:21: no file or folder scripts/lost.sh",
  };
  EXPECT_EQ(checkPage(root_, "docs/page.md"), expected);
}

TEST_F(DocsCheckOnATree, AMissingPageIsAFinding) {
  EXPECT_EQ(checkPage(root_, "docs/none.md"),
            std::vector<std::string>{"docs/none.md: the page is missing or empty"});
}

TEST_F(DocsCheckOnATree, NamesTheGuardedStepsAPageLeavesOut) {
  write("src/errors/steps.h",
        "enum class GuardedStep {\n  OpenScreen,  // at start-up\n  OpenPageFile,\n"
        "  CountVisit,\n};\n");
  write("docs/page.md", "`GuardedStep::OpenScreen`, `GuardedStep::OpenPageFileSlot`.\n");
  EXPECT_EQ(unnamedGuardedSteps(root_, "docs/page.md"),
            (std::vector<std::string>{
                "docs/page.md: GuardedStep::OpenPageFile (src/errors/steps.h) is not named",
                "docs/page.md: GuardedStep::CountVisit (src/errors/steps.h) is not named"}));
}

TEST_F(DocsCheckOnATree, NamesShortNamesDeclaredWithoutAComment) {
  write("src/player/state.h",
        "struct State {\n"
        "  int32_t PL = 0;  // current page\n"
        "  int32_t PC = 0;\n"
        "  std::array<int32_t, 5> CMAI{};\n"
        "  std::vector<int32_t> GRAI;  // visit counts\n"
        "  int32_t count = 0;\n"
        "  int32_t kLimit = 4;\n"
        "};\n"
        "inline constexpr int32_t YP = 85;\n"
        "constexpr int32_t field(int32_t L) { return 20 + L; }\n");
  EXPECT_EQ(
      uncommentedShortNames(root_),
      (std::vector<std::string>{"src/player/state.h:3: PC has no comment saying what it means",
                                "src/player/state.h:4: CMAI has no comment saying what it means",
                                "src/player/state.h:9: YP has no comment saying what it means"}));
}

}  // namespace
}  // namespace quillon::docs_check
