/*
 * Maps every state the story can reach without playing it, breadth-first from the start page,
 * where a state is a shown page plus one bit per condition page visited since the last restart.
 * collectConditionPages first walks every keyed choice regardless of conditions to fix which pages
 * get a bit. After that, enter and expand alternate through a queue. enter dedups states, enforces
 * the limit and records routes into aborting entries. expand rebuilds a StoryState, applies the
 * player's availability rule and menu line, tallies per-page statistics and enters each takeable
 * choice. Entry outcomes are cached per page, and parent links in nodes let keysTo rebuild each
 * route.
 */
#include "story_analysis/exploration.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "data/picture.h"
#include "data/record_reader.h"
#include "data/tile_background.h"
#include "errors/error_numbers.h"
#include "errors/runtime_error.h"
#include "player/availability_rule.h"
#include "player/menu_line.h"
#include "player/page_cycle.h"
#include "player/story_state.h"
#include "story_analysis/key_notation.h"

namespace quillon::tool {
namespace {

// Visited flags of the condition pages, one bit each, so that stories with
// many condition pages still fit many states.
using Flags = std::string;
// Flags are packed eight to a byte, so 1000 condition pages need only 125 bytes per state.
constexpr std::size_t kFlagsPerByte = 8;

// Rounds up, so 9 condition pages give 2 zero bytes; 0 condition pages give an empty string.
Flags noFlags(std::size_t count) {
  return Flags((count + kFlagsPerByte - 1) / kFlagsPerByte, '\0');
}
void setFlag(Flags& flags, std::size_t i) {
  // Flag i is bit i % 8 of byte i / 8; flag 10 is bit 2 of byte 1. Going through unsigned char
  // keeps a set high bit from sign-extending.
  const unsigned byte = static_cast<unsigned char>(flags[i / kFlagsPerByte]);
  flags[i / kFlagsPerByte] = static_cast<char>(byte | (1u << (i % kFlagsPerByte)));
}
bool flagSet(const Flags& flags, std::size_t i) {
  const unsigned byte = static_cast<unsigned char>(flags[i / kFlagsPerByte]);
  return ((byte >> (i % kFlagsPerByte)) & 1u) != 0;
}

class Explorer {
 public:
  Explorer(Story& story, int64_t limit, Exploration& result)
      : story_(story), limit_(limit), result_(result) {}

  void run() {
    // Must run before the first enter: the flag width and flagOf_ both come from it. The start is
    // entered with fromState and fromPage -1, which marks the start route in aborts and ends the
    // parent walk in keysTo.
    collectConditionPages();
    enter(-1, -1, 0, 0, noFlags(result_.conditionPages.size()), kStartPage);
    while (!queue_.empty()) {
      // A FIFO queue makes the search breadth-first. The first node found for a state therefore
      // has the fewest choices behind it, and keysTo gives a shortest key sequence.
      const int64_t state = queue_.front();
      queue_.pop_front();
      expand(state);
    }
    result_.stateCount = static_cast<int64_t>(result_.nodes.size());
  }

 private:
  const EntryOutcome& outcome(int32_t page) {
    auto known = outcomes_.find(page);
    // How an entry ends does not depend on visits, so one result per page suffices. References
    // into std::map stay valid across later emplaces.
    if (known == outcomes_.end()) known = outcomes_.emplace(page, entryOutcome(story_, page)).first;
    return known->second;
  }

  // Pages whose visits can matter: every condition of every page that some
  // sequence of keyed choices can show, whatever the conditions say.
  void collectConditionPages() {
    std::set<int32_t> seen{kStartPage};
    std::deque<int32_t> pending{kStartPage};
    std::set<int32_t> conditions;
    while (!pending.empty()) {
      const int32_t page = pending.front();
      pending.pop_front();
      // A page whose entry aborts is never shown, so its choices can never be taken.
      if (outcome(page).abort) continue;
      const PageFields& fields = story_.pageFile(page).fields;
      for (int32_t T = 1; T <= kChoiceCount; ++T) {
        const auto choice = static_cast<std::size_t>(T);
        const int32_t condition = fields.DDAI[choice];
        // The sign is dropped: conditions -7 and 7 both concern page 7. A condition of 0 concerns
        // no page.
        if (condition != 0) conditions.insert(condition < 0 ? -condition : condition);
        // Only keys that key notation can turn into a code can be pressed. The seen set queues
        // each target once. This over-approximates reachability, since conditions are ignored
        // here.
        if (keyCodeOfKeyString(fields.DAS[choice]) && seen.insert(fields.DAI[choice]).second) {
          pending.push_back(fields.DAI[choice]);
        }
      }
    }
    result_.conditionPages.assign(conditions.begin(), conditions.end());
    // Bit i belongs to conditionPages[i], which is in ascending page order because it comes from a
    // std::set.
    for (std::size_t i = 0; i < result_.conditionPages.size(); ++i) {
      flagOf_[result_.conditionPages[i]] = i;
    }
  }

  void enter(int64_t fromState, int32_t fromPage, int32_t choice, int32_t key, const Flags& visited,
             int32_t target) {
    result_.entered.insert(target);
    const EntryOutcome& entry = outcome(target);
    if (entry.abort) {
      // Each (from page, choice) pair is reported once. In breadth-first order the first route
      // recorded is a shortest one.
      if (abortRoutes_.insert({fromPage, choice}).second) {
        result_.aborts.push_back({fromPage, choice, target, entry, fromState, key});
      }
      return;
    }
    // Entering page 0 restarts: every visit is forgotten.
    Flags flags = target == kStartPage ? noFlags(result_.conditionPages.size()) : visited;
    // The entered page itself counts as visited when it is a condition page.
    if (const auto flag = flagOf_.find(target); flag != flagOf_.end()) setFlag(flags, flag->second);
    // The dedup key is the raw bytes of the page number followed by the flags. All flag strings
    // have the same length, so no two states share a key.
    std::string name(sizeof target, '\0');
    std::memcpy(name.data(), &target, sizeof target);
    name += flags;
    if (index_.contains(name)) return;
    // The limit is checked after the duplicate test, so known states are still recognised. Once
    // the limit is reached, new states are dropped and the result is marked incomplete.
    if (static_cast<int64_t>(result_.nodes.size()) >= limit_) {
      result_.complete = false;
      return;
    }
    const auto state = static_cast<int64_t>(result_.nodes.size());
    index_.emplace(std::move(name), state);
    result_.nodes.push_back({fromState, key, target});
    flags_.push_back(std::move(flags));
    queue_.push_back(state);
  }

  void expand(int64_t state) {
    const int32_t page = result_.nodes[static_cast<std::size_t>(state)].page;
    // Copied, not referenced: enter below pushes onto flags_, which may reallocate.
    const Flags visited = flags_[static_cast<std::size_t>(state)];
    StoryState story;
    story.PL = page;
    story.GRAI.assign(static_cast<std::size_t>(story.MP) + 1, 0);
    for (std::size_t i = 0; i < result_.conditionPages.size(); ++i) {
      if (flagSet(visited, i)) story.GRAI[static_cast<std::size_t>(result_.conditionPages[i])] = 1;
    }
    story.page = story_.pageFile(page).fields;
    // The player's own rule and menu line; every condition is in range here,
    // or the page's entry would have been found to fail.
    if (applyAvailabilityRules(story).failed()) return;
    const MenuLine menu = menuLineOf(story);

    PageVisit& visit = result_.shown[page];
    ++visit.states;
    if (visit.firstState < 0) visit.firstState = state;
    // The strict comparison keeps the earliest, and so shortest-route, state among equally long
    // menus.
    if (menu.uncutLength > visit.longestMenuLength) {
      visit.longestMenuLength = menu.uncutLength;
      visit.longestMenu = menu.CM;
      visit.longestMenuState = state;
      visit.menuCutChoice = menu.cutChoice;
    }

    bool canLeave = false;
    for (int32_t T = 1; T <= kChoiceCount; ++T) {
      const auto choice = static_cast<std::size_t>(T);
      if (story.CMAI[choice] == kNotOffered) continue;
      ChoiceUse& use = visit.choices[choice];
      ++use.offeredStates;
      const std::string& key = story.page.DAS[choice];
      const auto code = keyCodeOfKeyString(key);
      if (!code) continue;
      // An earlier offered choice with the identical key string wins. If choices 2 and 5 both have
      // key "n" and both are offered, choice 5 is shadowed by 2. Only the first shadowing state
      // and choice are kept.
      int32_t earlier = 0;
      for (int32_t U = 1; U < T && earlier == 0; ++U) {
        const auto other = static_cast<std::size_t>(U);
        if (story.CMAI[other] != kNotOffered && story.page.DAS[other] == key) earlier = U;
      }
      if (earlier != 0) {
        if (use.shadowedStates++ == 0) {
          use.shadowedBy = earlier;
          use.firstShadowedState = state;
        }
        continue;
      }
      ++use.takenStates;
      canLeave = true;
      enter(state, page, T, *code, visited, story.page.DAI[choice]);
    }
    // A state where no choice could be taken counts as dead; only the first is kept for its keys.
    if (!canLeave && visit.deadStates++ == 0) visit.firstDeadState = state;
  }

  Story& story_;
  int64_t limit_;
  Exploration& result_;
  std::map<int32_t, EntryOutcome> outcomes_;
  std::map<int32_t, std::size_t> flagOf_;
  std::unordered_map<std::string, int64_t> index_;
  std::vector<Flags> flags_;
  std::deque<int64_t> queue_;
  std::set<std::pair<int32_t, int32_t>> abortRoutes_;
};

}  // namespace

std::string abortMessage(const Abort& abort) {
  const std::string message = quillon::abortMessage(abort.number, abort.location());
  // Strips only leading and trailing newlines, so "\nError\n\n" becomes "Error". A message that is
  // empty or all newlines gives an empty string.
  const std::size_t first = message.find_first_not_of('\n');
  const std::size_t last = message.find_last_not_of('\n');
  return first == std::string::npos ? std::string() : message.substr(first, last - first + 1);
}

EntryOutcome entryOutcome(Story& story, int32_t page) {
  // The player's own page entry, with no display open: it reads the files and
  // takes its steps in its own order, and stops where the player would. How
  // it ends does not depend on the pages visited before.
  StoryState state;
  state.GRAI.assign(static_cast<std::size_t>(state.MP) + 1, 0);
  state.PL = page;
  const StepResult entered = enterPage(story.folder(), state);
  // Slots are closed before either return, whether entry failed or not.
  closeAllSlots();
  if (!entered.failed()) return {};
  // field stays 0 unless the failing step can be pinned to a field of the page's own file.
  EntryOutcome outcome{Abort{entered.error(), entered.step()}, 0};
  if (entered.step() == GuardedStep::OpenPicture) outcome.field = kPictureField;
  if (entered.step() == GuardedStep::CheckCondition) {
    // The first choice whose condition the rule cannot check.
    for (int32_t T = 1; T <= kChoiceCount && outcome.field == 0; ++T) {
      // Stops at the first choice T whose rule fails; its condition field becomes the field.
      if (applyAvailabilityRule(state, T).failed()) outcome.field = conditionField(T);
    }
  }
  return outcome;
}

Exploration explore(Story& story, int64_t stateLimit) {
  Exploration result;
  // The background is checked first. When it cannot be opened, no state is explored and nodes
  // stays empty.
  if (const int32_t error = story.openError(picturePath(kBackgroundName)); error != 0) {
    result.startAbort = Abort{error, GuardedStep::OpenBackground};
    return result;
  }
  Explorer(story, stateLimit, result).run();
  return result;
}

std::vector<int32_t> Exploration::keysTo(int64_t state) const {
  std::vector<int32_t> keys;
  for (int64_t at = state; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
    // The root node was entered without a key press, so it adds no key. Keys are collected
    // end-first and then reversed. A state of -1 gives an empty list.
    if (nodes[static_cast<std::size_t>(at)].parent >= 0) {
      keys.push_back(nodes[static_cast<std::size_t>(at)].key);
    }
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

std::vector<int32_t> Exploration::keysThrough(const AbortRoute& route) const {
  std::vector<int32_t> keys = keysTo(route.fromState);
  // Route from the start (fromState -1): no key leads into it, so the list stays empty.
  if (route.fromState >= 0) keys.push_back(route.key);
  return keys;
}

}  // namespace quillon::tool
