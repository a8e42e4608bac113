// The story screen: the title, the five text lines and the menu line over the
// page's picture, the percentage label, and the map view.
#include "player/story_screen.h"

#include <string>

#include "data/page_file.h"
#include "data/record_reader.h"
#include "data/video_page_roles.h"
#include "display/page_drawing.h"
#include "display/text_console.h"
#include "player/availability_rule.h"
#include "player/key_wait.h"
#include "player/menu_line.h"
#include "player/screen_text.h"

namespace quillon {
namespace {

constexpr int32_t kLabelEnd = kTextColumns;  // the label ends in the column before this

// A band of WD blanks, then the text centred over it.
void printCentredLine(int32_t row, int32_t WD, const std::string& text) {
  locate(row, centringColumn(static_cast<std::size_t>(WD)));
  printText(std::string(static_cast<std::size_t>(WD), ' '));
  locate(row, centringColumn(text.size()));
  printText(text);
}

}  // namespace

StepResult composeStoryScreen(StoryState& state) {
  printCentredLine(kTitleRow, state.WD, state.page.NM);
  // Each line is read only when it is printed.
  for (int32_t L = 0; L < kTextLineCount; ++L) {
    const std::string line = readString(kPageFileSlot);
    printCentredLine(kFirstTextRow + L, state.WD, line);
  }
  // Each choice's availability is settled before its entry of the menu line;
  // the line is printed only once all four are, so a failing rule leaves
  // nothing of it on the page.
  const StepResult rules = applyAvailabilityRules(state);
  if (rules.failed()) return rules;
  const std::string CM = buildMenuLine(state);
  locate(kMenuRow, centringColumn(CM.size()));
  printText(CM);
  copyPage(kWorkPage, kComposedPage);
  return StepResult();
}

void showStoryScreen(const StoryState& state) {
  copyPage(kComposedPage, kWorkPage);
  const std::string label = percentageLabel(state.PC, state.MP);
  locate(kTitleRow, kLabelEnd - static_cast<int32_t>(label.size()));
  if (state.PS == kLabelShown) printText(label);
  copyPage(kWorkPage, kVisiblePage);
}

KeySupply showMap() {
  copyPage(kMapPage, kVisiblePage);
  // Whatever it is, the key only ends the map view.
  if (!waitForKey()) return KeySupply::Ended;
  copyPage(kWorkPage, kVisiblePage);
  return KeySupply::Continues;
}

}  // namespace quillon
