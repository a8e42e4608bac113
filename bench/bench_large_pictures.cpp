// Pictures whose size makes the progress display work: drawPagePicture of a
// picture 1 pixel wide and a million rows high (a 2 MB file), once in ten
// cycling colours and once in one colour, and of sizes at the 32-bit limits
// that a three-value file cannot fill.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "bench_story.h"
#include "data/draw_page_picture.h"

namespace quillon::bench {
namespace {

constexpr int32_t kPage = 7;
constexpr int32_t kMillion = 1000000;
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// One value per line: the digit `row % colours`, so 2 bytes a row.
std::string columnPicture(int32_t rows, int32_t colours) {
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * 2);
  for (int32_t row = 0; row < rows; ++row) {
    text += static_cast<char>('0' + row % colours);
    text += '\n';
  }
  return text;
}

struct LargePictures {
  StoryFolder folder;

  LargePictures() {
    folder.write("sprites/cycling.pic", columnPicture(kMillion, 10));
    folder.write("sprites/single.pic", columnPicture(kMillion, 1));
    folder.write("sprites/short.pic", "1,2,3\n");
    openStoryDisplay();
  }
};

LargePictures& largePictures() {
  static LargePictures pictures;
  return pictures;
}

void drawPicture(benchmark::State& state, const char* name, int32_t width, int32_t height) {
  largePictures();
  for (auto _ : state) {
    if (drawPagePicture(StoryRoot::workingDirectory(), kPage, name, width, height, nullptr, nullptr)
            .failed()) {
      state.SkipWithError("cannot open the picture");
    }
  }
}

void BM_MillionRowsTenColours(benchmark::State& state) {
  drawPicture(state, "cycling.pic", 1, kMillion);
}
BENCHMARK(BM_MillionRowsTenColours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MillionRowsOneColour(benchmark::State& state) {
  drawPicture(state, "single.pic", 1, kMillion);
}
BENCHMARK(BM_MillionRowsOneColour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Three values, then every pixel the file lacks is colour 0.
void BM_ShortFileLargestSquare(benchmark::State& state) {
  drawPicture(state, "short.pic", kLargest, kLargest);
}
BENCHMARK(BM_ShortFileLargestSquare)->Unit(benchmark::kMillisecond);

void BM_ShortFileLargestColumn(benchmark::State& state) {
  drawPicture(state, "short.pic", 1, kLargest);
}
BENCHMARK(BM_ShortFileLargestColumn)->Unit(benchmark::kMillisecond);

void BM_ShortFileLargestRow(benchmark::State& state) {
  drawPicture(state, "short.pic", kLargest, 1);
}
BENCHMARK(BM_ShortFileLargestRow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon::bench

BENCHMARK_MAIN();
