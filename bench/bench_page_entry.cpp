// Entering a page on the headless display with a 320 x 200 picture: from
// loadPageFile to the finished screen on the visible page (loadPageFile,
// drawPagePicture, composeStoryScreen, showStoryScreen), and the same plus
// one presentation pass, which turns the visible page into window pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench_story.h"
#include "data/draw_page_picture.h"
#include "data/page_file.h"
#include "player/page_cycle.h"
#include "player/story_screen.h"
#include "player/story_state.h"

namespace quillon::bench {
namespace {

constexpr int32_t kPage = 7;

// Built once through the static in pageEntry, in this order: the folder (which becomes the working
// directory) and its files first, then openStoryDisplay, which tiles the background from that
// folder.
struct PageEntry {
  StoryFolder folder;
  HeadlessFrontEnd* frontEnd = nullptr;
  StoryState state;

  PageEntry() {
    folder.write("sprites/full.pic", generatedPicture(kScreenWidth, kScreenHeight));
    folder.write("pages/L007_000.mem",
                 "The Lighthouse Keeper,320,200,full.pic\n"
                 "n,1,0,North\ns,2,0,South\nb,0,7,Back\n,0,0,\n"
                 "Night has fallen on the little bay.\n"
                 "Far off, the lighthouse stands dark.\n"
                 "Its keeper left at dusk and never\n"
                 "came back. Ships will be passing soon.\n"
                 "Someone has to light the lamp.\n");
    frontEnd = &openStoryDisplay();
    // GRAI gets MP + 1 zeroed entries, so indices 0 through MP exist before any visit is counted.
    state.GRAI.assign(static_cast<std::size_t>(state.MP) + 1, 0);
    state.PL = kPage;
  }
};

PageEntry& pageEntry() {
  static PageEntry entry;
  return entry;
}

// Adapts countVisit to drawPagePicture's callback form; the context is the StoryState that
// enterPage passes beside it.
StepResult countVisitOf(void* context) { return countVisit(*static_cast<StoryState*>(context)); }

// Any failing step throws instead of timing a partial entry; showStoryScreen runs only once
// composeStoryScreen has succeeded.
void enterPage(StoryState& state) {
  const StoryRoot folder = StoryRoot::workingDirectory();
  if (loadPageFile(folder, state.PL, state.BK, state.page).failed() ||
      drawPagePicture(folder, state.PL, state.page.F2, state.page.XX, state.page.YY, countVisitOf,
                      &state)
          .failed() ||
      composeStoryScreen(state).failed()) {
    throw std::runtime_error("the benchmark's page cannot be entered");
  }
  showStoryScreen(state);
}

void BM_EnterPage320x200(benchmark::State& benchmarkState) {
  PageEntry& entry = pageEntry();
  // Each iteration enters the same page again on the same state, so the visit callback runs on
  // every iteration.
  for (auto _ : benchmarkState) enterPage(entry.state);
}
// Fifteen repetitions, with only their aggregates reported.
BENCHMARK(BM_EnterPage320x200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_EnterPage320x200AndPresent(benchmark::State& benchmarkState) {
  PageEntry& entry = pageEntry();
  for (auto _ : benchmarkState) {
    enterPage(entry.state);
    // Passing the pixels' data pointer to DoNotOptimize keeps presentNow's result from being
    // discarded.
    benchmark::DoNotOptimize(entry.frontEnd->presentNow().data());
  }
}
BENCHMARK(BM_EnterPage320x200AndPresent)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillon::bench

BENCHMARK_MAIN();
