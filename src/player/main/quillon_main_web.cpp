// quillon in a web page: plays the story whose packed files the page handed
// over, shows how it ended, and plays it again when the reader asks.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

#include "data/host_file.h"
#include "data/story_pack.h"
#include "display/front_end.h"
#include "display/key_queue.h"
#include "display/web/web_front_end.h"
#include "errors/runtime_error.h"
#include "player/page_cycle.h"
#include "player/story_outcome.h"

namespace {

// clang-format off
EM_JS(std::size_t, pageStoryPackSize, (), {
  return Module["quillonStoryPack"].length;
});
EM_JS(void, pageCopyStoryPack, (char* target), {
  HEAPU8.set(Module["quillonStoryPack"], target);
});
// The story ended: exit status and message (empty after Escape).
EM_JS(void, pageStoryEnded, (int32_t status, const char* message, std::size_t length), {
  Module["quillonPage"].storyEnded(status, HEAPU8.slice(message, message + length));
});
EM_ASYNC_JS(void, pageWaitForRestart, (), {
  await Module["quillonPage"].nextRestart();
});
// clang-format on

constexpr int32_t kDamagedStoryStatus = 1;
const std::string kDamagedStoryMessage = "\nThe story's data file is damaged.\n";

int32_t exitStatusOf(const quillon::StoryOutcome& outcome) {
  return outcome.end == quillon::StoryEnd::Failed ? outcome.error() : quillon::kEscapeStatus;
}

}  // namespace

int main() {
  std::string block(pageStoryPackSize(), '\0');
  pageCopyStoryPack(block.data());
  auto files = quillon::unpackStoryFiles(block);
  if (!files) {
    pageStoryEnded(kDamagedStoryStatus, kDamagedStoryMessage.data(), kDamagedStoryMessage.size());
    return kDamagedStoryStatus;
  }
  block.clear();
  quillon::servePackedStory(std::move(*files));
  quillon::WebFrontEnd page;
  quillon::setFrontEnd(&page);
  quillon::setUpFailureReporting();
  for (;;) {
    const quillon::StoryOutcome outcome = quillon::runStory(quillon::StoryRoot::workingDirectory());
    pageStoryEnded(exitStatusOf(outcome), outcome.message.data(), outcome.message.size());
    pageWaitForRestart();
    // Each play starts as a new program would: keys typed meanwhile are not its.
    quillon::clearKeyQueue();
  }
}

// The page reports a trap as the signal it stands for, with that signal's
// message: no location, and "in" before the module name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillon_signal_message(int32_t number) {
  constexpr int32_t kSignalLocation = -1;
  static std::string message;
  message = quillon::abortMessage(number, kSignalLocation);
  return message.c_str();
}
