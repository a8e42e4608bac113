// The menu line of the offered choices.
#include "player/menu_line.h"

#include <string_view>

#include "data/page_file.h"

namespace quillon {
namespace {

constexpr std::size_t kMenuCut = 38;
constexpr std::string_view kMenuSeparator = "  ";
constexpr std::string_view kKeyMark = ">";
constexpr std::string_view kCutMark = "..";
constexpr std::string_view kSpaceKey = " ";

}  // namespace

MenuLine menuLineOf(const StoryState& state) {
  MenuLine line;
  std::string& CM = line.CM;
  for (int32_t T = 1; T <= kChoiceCount; ++T) {
    const auto choice = static_cast<std::size_t>(T);
    const bool offered = state.CMAI[choice] != kNotOffered;
    const std::string& key = state.page.DAS[choice];
    const std::string& label = state.page.DDAS[choice];
    std::string entry;
    // The separator goes only between entries: before an offered, labelled entry once the line
    // holds text, so the first entry has none.
    if (offered && !CM.empty() && !label.empty()) entry += kMenuSeparator;
    // A choice with an empty label adds nothing, so it is left off the menu.
    if (offered && key != kSpaceKey && !label.empty()) {
      entry += key;
      entry += kKeyMark;
      entry += label;
    }
    // The space bar's choice shows its label alone.
    if (offered && key == kSpaceKey) entry += label;
    CM += entry;
    line.uncutLength += static_cast<int64_t>(entry.size());
    // uncutLength counts every entry in full, so cutChoice marks the first overflow even after CM
    // was cut; entries of 20, 15 and 10 characters reach 45 at choice 3.
    if (line.cutChoice == 0 && line.uncutLength > static_cast<int64_t>(kMenuLimit)) {
      line.cutChoice = T;
    }
    // Over 40 characters, the line is cut to 38 plus "..", which is exactly 40; a later entry
    // overflows it again and it is cut again, so CM stays within the limit.
    if (CM.size() > kMenuLimit) {
      CM.resize(kMenuCut);
      CM += kCutMark;
    }
  }
  return line;
}

std::string buildMenuLine(const StoryState& state) { return menuLineOf(state).CM; }

}  // namespace quillon
