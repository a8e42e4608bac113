// quillon: plays the story in the folder named on the command line (the
// working directory without one) in a window, and ends the process the way
// the story ended.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/host_file.h"
#include "display/front_end.h"
#include "errors/process_exit.h"
#include "errors/runtime_error.h"
#include "player/command_line.h"
#include "player/page_cycle.h"
#include "player/story_outcome.h"

#if QUILLON_HAVE_WIN32_WINDOW
#include "display/win32/win32_front_end.h"
using WindowFrontEnd = quillon::Win32FrontEnd;
#elif QUILLON_HAVE_WINDOW
#include "display/sdl/sdl_front_end.h"
using WindowFrontEnd = quillon::SdlFrontEnd;
#endif

namespace {

// Help, version and usage go out before the streams are set aside; a stream
// that can't take them fails the program as a write error.
int printAndEnd(std::FILE* stream, const std::string& text, int status) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return written && std::fflush(stream) == 0 ? status : 1;
}

bool isFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quillon::PlayerCommandLine line = quillon::parsePlayerCommandLine(arguments);
  switch (line.action) {
    case quillon::CommandLineAction::PrintHelp:
      return printAndEnd(stdout, quillon::helpText(), 0);
    case quillon::CommandLineAction::PrintVersion:
      return printAndEnd(stdout, quillon::versionText(), 0);
    case quillon::CommandLineAction::UsageError:
      return printAndEnd(stderr, quillon::usageErrorText(line.message), quillon::kUsageStatus);
    case quillon::CommandLineAction::Play:
      break;
  }
  if (line.storyFolder && !isFolder(*line.storyFolder)) {
    return printAndEnd(stderr, "quillon: no story folder '" + *line.storyFolder + "'\n",
                       quillon::kNoStoryFolderStatus);
  }
  // Standard error carries the abort message and nothing else, whatever the
  // window, sound and desktop libraries underneath would print.
  quillon::setStandardStreamsAside();
#if QUILLON_HAVE_WINDOW
  // The process ends without unwinding, so the window is never destroyed
  // under a running presenter.
  WindowFrontEnd window;
  window.setScale(line.scale);
  quillon::setFrontEnd(&window);
#else
  // Without a window library no display can be opened.
  quillon::setFrontEnd(nullptr);
#endif
  quillon::setUpFailureReporting();
  const quillon::StoryRoot root = line.storyFolder ? quillon::StoryRoot{*line.storyFolder}
                                                   : quillon::StoryRoot::workingDirectory();
  const quillon::StoryOutcome outcome = quillon::runStory(root);
  // The story has closed the display and its files; the ending writes the
  // message last and exits with the error number, or with 0 after Escape. A
  // keyboard never runs out of keys.
  if (outcome.end == quillon::StoryEnd::Failed) {
    quillon::runtimeError(outcome.error(), outcome.location());
  }
  quillon::endProgram(quillon::kEscapeStatus);
}
