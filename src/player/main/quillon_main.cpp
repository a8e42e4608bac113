// quillon: plays the story in the working directory in a window, and ends the
// process the way the story ended.
#include "data/host_file.h"
#include "display/front_end.h"
#include "errors/process_exit.h"
#include "errors/runtime_error.h"
#include "player/story_outcome.h"
#include "player/story_state.h"

#if QUILLON_HAVE_WIN32_WINDOW
#include "display/win32/win32_front_end.h"
using WindowFrontEnd = quillon::Win32FrontEnd;
#elif QUILLON_HAVE_WINDOW
#include "display/sdl/sdl_front_end.h"
using WindowFrontEnd = quillon::SdlFrontEnd;
#endif

int main(int argc, char** argv) {
  // Standard error carries the abort message and nothing else, whatever the
  // window, sound and desktop libraries underneath would print.
  quillon::setStandardStreamsAside();
#if QUILLON_HAVE_WINDOW
  // The process ends without unwinding, so the window is never destroyed
  // under a running presenter.
  WindowFrontEnd window;
  quillon::setFrontEnd(&window);
#else
  // Without a window library no display can be opened.
  quillon::setFrontEnd(nullptr);
#endif
  quillon::setUpFailureReporting();
  // Started without arguments, it plays the story in the working directory;
  // given one (a folder dropped on the program), the story in that folder.
  const quillon::StoryRoot story =
      argc == 2 ? quillon::StoryRoot{argv[1]} : quillon::StoryRoot::workingDirectory();
  const quillon::StoryOutcome outcome = quillon::runStory(story);
  // The story has closed the display and its files; the ending writes the
  // message last and exits with the error number, or with 0 after Escape. A
  // keyboard never runs out of keys.
  if (outcome.end == quillon::StoryEnd::Failed) {
    quillon::runtimeError(outcome.error(), outcome.location());
  }
  quillon::endProgram(quillon::kEscapeStatus);
}
