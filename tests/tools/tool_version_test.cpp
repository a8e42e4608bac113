// quillon-tool --version: the player's version on standard output, status 0,
// with or without a subcommand after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/command_line.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

TEST(ToolVersion, VersionPrintsTheProjectsVersionAndEndsWithoutASubcommand) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"--version", "check"}}) {
    const ChildResult run = runTool(arguments);
    EXPECT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
    EXPECT_EQ(run.stdoutBytes, "quillon-tool " + std::string(quillonVersion()) + "\n");
    EXPECT_EQ(run.stderrBytes, "");
  }
  const std::string_view version = quillonVersion();
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string_view::npos) << version;
}

}  // namespace
}  // namespace quillon::tool_test
