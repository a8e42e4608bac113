// Windows has no fork: each walk plays in this process, as the tests' story
// harness does. The page cycle returns how the story ended (a runtime error
// included), so the walk reports the status and message the player's process
// would end with. Only a processor fault in the player would end the tool,
// and the time limit is not enforced: a scripted walk ends when its keys do.
#include "errors/runtime_error.h"
#include "player/page_observer.h"
#include "player/scripted_session.h"
#include "quillon_tool/walk_run.h"
#include "quillon_tool/walker.h"

namespace quillon::tool {
namespace {

struct WalkState {
  Walker walker;
  ScriptedSession session;
  WalkRun* run;
};

void observePage(void* context, PageStage stage, const StoryState& state) {
  auto* walk = static_cast<WalkState*>(context);
  if (stage == PageStage::Entering) return;
  walk->walker.pageShown(state);
  walk->run->shownPages.push_back(state.PL);
  if (state.PC > walk->run->highestVisited) walk->run->highestVisited = state.PC;
}

}  // namespace

WalkRun runWalkInChild(const std::filesystem::path& story, uint64_t seed, int32_t maxKeys,
                       double /*timeLimitSeconds*/) {
  WalkRun run;
  WalkState walk{Walker(seed, maxKeys), ScriptedSession{}, &run};
  setPageObserver(observePage, &walk);
  walk.session.observer = [&walk, &run](int32_t, const RgbImage&) {
    if (const auto key = walk.walker.nextKey()) {
      walk.session.keyCodes.push_back(*key);
      run.keys.push_back(*key);
    }
  };
  const StoryOutcome outcome = walk.session.run(StoryRoot{story.string()});
  setPageObserver(nullptr, nullptr);
  run.exited = true;
  run.exitStatus = exitStatusOf(outcome);
  if (outcome.end == StoryEnd::Failed) {
    run.standardError = abortMessage(outcome.error(), outcome.location());
  }
  return run;
}

}  // namespace quillon::tool
