// Findings about playing: what ends the player, what can't be reached or
// left, which choices never work.
#include "story_analysis/flow_checks.h"

#include <set>
#include <string>

#include "data/picture.h"
#include "data/tile_background.h"
#include "display/text_console.h"
#include "errors/error_locations.h"
#include "errors/error_numbers.h"
#include "player/menu_line.h"
#include "player/screen_text.h"
#include "player/story_screen.h"
#include "player/story_state.h"
#include "story_analysis/key_notation.h"
#include "story_analysis/shown_text.h"
#include "story_analysis/story_check.h"

namespace quillon::tool {
namespace {

// "the player stops: "<its message>" (exit status N); fix: <what to do>", the
// fix from the table of error locations, as quillon(6) and the guide list it.
std::string stops(const Abort& abort, const char* who = "the player ") {
  // The exit status shown is the abort's error number. Pass an empty who when the sentence already
  // names the player, as the out-of-range message does.
  return std::string(who) + "stops: \"" + abortMessage(abort) + "\" (exit status " +
         std::to_string(abort.number) + "); fix: " + std::string(errorLocation(abort.step).advice);
}

std::string pageName(int32_t page) { return "page " + std::to_string(page); }

// Page 1000 has no file of its own; say which one it shows.
std::string pageAndFile(Story& story, int32_t page) {
  // Pages from kStartPage to kLastPageWithOwnFile are named alone; any other page also names the
  // file it reads.
  if (page >= kStartPage && page <= kLastPageWithOwnFile) return pageName(page);
  return pageName(page) + " (file " + story.pageFile(page).file + ")";
}

bool hasKeyedChoice(const PageFields& fields) {
  for (int32_t T = 1; T <= kChoiceCount; ++T) {
    // Any non-empty key counts, even one keyCodeOfKeyString cannot read. Such a page is not an
    // ending, but it may be reported as a dead end.
    if (!fields.DAS[static_cast<std::size_t>(T)].empty()) return true;
  }
  return false;
}

class FlowChecker {
 public:
  FlowChecker(Story& story, const Exploration& exploration, std::vector<Finding>& findings)
      : story_(story), exploration_(exploration), findings_(findings) {}

  void run() {
    // Without a background no state was explored, so this is the only finding.
    if (exploration_.startAbort) {
      add(Severity::Error, "missing-background", displayPath(picturePath(kBackgroundName)), 0,
          kNoPage,
          "the background tile " + cannotBeOpened(story_.openStatus(picturePath(kBackgroundName))) +
              ", so nothing is ever shown: " + stops(*exploration_.startAbort),
          std::string());
      return;
    }
    for (const AbortRoute& route : exploration_.aborts) addAbort(route);
    addUnreachablePages();
    addRefusedPageFiles();
    for (const auto& [page, visit] : exploration_.shown) addPageFindings(page, visit);
    if (!exploration_.complete) {
      // Filed against page 0's file, which exists for every story that got this far.
      add(Severity::Note, "analysis-incomplete", story_.pageFile(kStartPage).file, 0, kNoPage,
          "the story has more than " + std::to_string(exploration_.stateCount) +
              " combinations of page and visited condition pages; only those were explored, so "
              "unreachable pages and choices never offered are not reported",
          std::nullopt);
    }
  }

 private:
  void add(Severity severity, std::string kind, std::string file, int32_t field, int32_t page,
           std::string message, std::optional<std::string> keys) {
    // The position is left unknown here.
    findings_.push_back({severity,
                         std::move(kind),
                         std::move(file),
                         field,
                         page,
                         std::move(message),
                         std::move(keys),
                         {}});
  }

  std::string keysThrough(const AbortRoute& route) const {
    return keyNotation(exploration_.keysThrough(route));
  }
  std::string keysTo(int64_t state) const { return keyNotation(exploration_.keysTo(state)); }

  void addAbort(const AbortRoute& route) {
    const Abort& abort = *route.outcome.abort;
    const PageFile& target = story_.pageFile(route.target);
    const bool outOfRange = route.target < kStartPage || route.target > kHighestPage;
    // Picture and condition aborts belong to the entered page, whatever route leads in.
    if (abort.step == GuardedStep::OpenPicture || abort.step == GuardedStep::CheckCondition) {
      addPageEntryAbort(route, target);
      return;
    }
    // Only the start route has no from page, so its abort is page 0's own file failing to open.
    if (route.fromPage < 0) {
      add(Severity::Error, "missing-page-file", target.file, 0, kStartPage,
          "page 0's file " + cannotBeOpened(target.openStatus) +
              ", so the story cannot start: " + stops(abort),
          std::string());
      return;
    }
    const PageFile& from = story_.pageFile(route.fromPage);
    const std::string choice = describeChoice(from.fields, route.choice);
    std::string message;
    if (outOfRange) {
      message = choice + " leads to page " + std::to_string(route.target) +
                ", outside 0 to 1000; the player reads the page file " + target.file +
                (target.exists() ? "" : ", which " + cannotBeOpened(target.openStatus) + ",") +
                " and " + stops(abort, "");
    } else {
      message = choice + " leads to page " + std::to_string(route.target) + ", whose file " +
                target.file + " " + cannotBeOpened(target.openStatus) + ": " + stops(abort);
    }
    // Filed on the choosing page's file at the choice's target field, with the keys that select
    // it.
    add(Severity::Error, outOfRange ? "target-out-of-range" : "missing-page-file", from.file,
        targetField(route.choice), route.fromPage, message, keysThrough(route));
  }

  // A missing picture or a condition out of range ends every entry of the
  // page: one finding on the page's own file.
  void addPageEntryAbort(const AbortRoute& route, const PageFile& target) {
    // One finding per target file, however many routes enter it. The first route, from
    // breadth-first order, supplies the keys.
    if (!pagesWithEntryAbort_.insert(target.file).second) return;
    const Abort& abort = *route.outcome.abort;
    std::string message;
    std::string kind;
    if (abort.step == GuardedStep::OpenPicture) {
      kind = "missing-picture";
      const std::string picture = picturePath(target.fields.F2);
      message = "the picture " + displayPath(picture) + " " +
                cannotBeOpened(story_.openStatus(picture)) + "; entering " +
                pageName(route.target) + ", " + stops(abort);
    } else {
      kind = "condition-out-of-range";
      // Inverts four fields per choice: a field 8 past conditionField(1) gives choice 3.
      const int32_t T = (route.outcome.field - conditionField(1)) / 4 + 1;
      message = describeChoice(target.fields, T) + " has the condition " +
                std::to_string(target.fields.DDAI[static_cast<std::size_t>(T)]) +
                ", outside -1000 to 1000; whenever " + pageName(route.target) + " is entered, " +
                stops(abort);
    }
    add(Severity::Error, kind, target.file, route.outcome.field, route.target, message,
        keysThrough(route));
  }

  void addUnreachablePages() {
    // A search cut short may have missed routes, so nothing is called unreachable then.
    if (!exploration_.complete) return;
    for (const int32_t page : story_.numberedPages()) {
      if (exploration_.entered.contains(page)) continue;
      add(Severity::Warning, "unreachable-page", story_.pageFile(page).file, 0, page,
          pageName(page) +
              " is never reached: no choice that can be taken from page 0 on leads "
              "to it",
          std::nullopt);
    }
  }

  // A page file that is there but refused by the player (a link leading
  // outside, a folder, unreadable ...), of a page whose entry no route takes.
  void addRefusedPageFiles() {
    std::set<std::string> stopping;  // files whose entry already ends the player on some route
    for (const AbortRoute& route : exploration_.aborts) {
      // Compared by file rather than page, since a page beyond kLastPageWithOwnFile reads another
      // page's file.
      stopping.insert(story_.pageFile(route.target).file);
    }
    for (const int32_t page : story_.refusedPages()) {
      const PageFile& file = story_.pageFile(page);
      // Skipped when a route enters the page (flow findings cover it) or its file already stops
      // the player on some route.
      if (exploration_.entered.contains(page) || stopping.contains(file.file)) continue;
      add(Severity::Warning, "missing-page-file", file.file, 0, page,
          pageName(page) + "'s file " + file.file + " " + cannotBeOpened(file.openStatus) + "; " +
              pageName(page) + " is never reached, but if it were, the player would stop there",
          std::nullopt);
    }
  }

  void addPageFindings(int32_t page, const PageVisit& visit) {
    const PageFile& file = story_.pageFile(page);
    const std::string here = pageAndFile(story_, page);
    // At most one of these applies. No keyed choice makes an ending. Dead in every state is a full
    // dead end. Dead in some states gives the keys to the first dead one.
    if (!hasKeyedChoice(file.fields)) {
      add(Severity::Note, "ending", file.file, 0, page,
          here + " has no choice with a key: an ending; the player shows it until Escape",
          keysTo(visit.firstState));
    } else if (visit.deadStates == visit.states) {
      add(Severity::Warning, "dead-end", file.file, 0, page,
          here +
              " is a dead end: none of its choices can ever be taken there, so only Escape "
              "leaves it",
          keysTo(visit.firstState));
    } else if (visit.deadStates > 0) {
      add(Severity::Warning, "dead-end", file.file, 0, page,
          here +
              " is a dead end when reached by the keys given: none of its choices is "
              "offered then, so only Escape leaves it",
          keysTo(visit.firstDeadState));
    }
    for (int32_t T = 1; T <= kChoiceCount; ++T) addChoiceFindings(page, visit, file, T);
    addMenuFinding(page, visit, file);
    addMenuOverlapFinding(page, visit, file);
  }

  void addChoiceFindings(int32_t page, const PageVisit& visit, const PageFile& file, int32_t T) {
    const auto choice = static_cast<std::size_t>(T);
    const ChoiceUse& use = visit.choices[choice];
    const std::string described = describeChoice(file.fields, T);
    const std::string& key = file.fields.DAS[choice];
    if (use.shadowedStates > 0) {
      const std::string earlier = "choice " + std::to_string(use.shadowedBy);
      const std::string message =
          use.takenStates == 0
              ? described + " has the same key as " + earlier + ", which is offered whenever " +
                    "it is: the player always takes " + earlier + ", so choice " +
                    std::to_string(T) + " can never be taken"
              : described + " has the same key as " + earlier + ": while both are offered, " +
                    "the player takes " + earlier;
      add(Severity::Warning, "same-key", file.file, keyField(T), page, message,
          keysTo(use.firstShadowedState));
    }
    const int32_t condition = file.fields.DDAI[choice];
    // Empty choices are not reported. Nor is any choice when the exploration was cut short, since
    // it may be offered in an unexplored state.
    const bool used = !key.empty() || !file.fields.DDAS[choice].empty();
    if (used && use.offeredStates == 0 && condition != 0 && exploration_.complete) {
      // Shown pages have every condition within -1000 to 1000.
      const int32_t other = condition < 0 ? -condition : condition;
      const std::string reason =
          condition > 0
              ? pageName(other) + " has never been visited when " + pageName(page) +
                    " is shown (entering page 0 restarts the story and forgets every visit" +
                    (page == kStartPage ? ", so page 0 only ever sees itself visited)" : ")")
              : pageName(other) + " has always been visited when " + pageName(page) + " is shown" +
                    (other == page || other == kStartPage
                         ? " (the page shown counts as visited, and page 0 is visited since "
                           "every restart)"
                         : "");
      add(Severity::Warning, "never-offered", file.file, conditionField(T), page,
          described + " is never offered: its condition is " + std::to_string(condition) + " and " +
              reason,
          std::nullopt);
    }
  }

  void addMenuFinding(int32_t page, const PageVisit& visit, const PageFile& file) {
    // Filed at the label of the choice whose entry took the longest menu past the limit.
    if (visit.longestMenuLength <= static_cast<int64_t>(kMenuLimit)) return;
    add(Severity::Warning, "menu-cut", file.file, labelField(visit.menuCutChoice), page,
        "the menu line of " + pageName(page) + " has " + std::to_string(visit.longestMenuLength) +
            " characters when the keys given lead there; the player cuts it to its first 38 "
            "and \"..\" and shows " +
            quotedText(visit.longestMenu),
        keysTo(visit.longestMenuState));
  }

  // The menu line is printed on row 24 after the fifth text line and covers
  // it where they overlap; the longest menu line covers the most.
  void addMenuOverlapFinding(int32_t page, const PageVisit& visit, const PageFile& file) {
    const std::string& line = file.lines[kTextLineCount - 1];
    const std::string& menu = visit.longestMenu;
    // No overlap is reported when the fifth line is empty, there is no menu, or the line is wider
    // than the screen.
    if (menu.empty() || line.empty() || line.size() > static_cast<std::size_t>(kTextColumns))
      return;
    const int64_t lineFirst = centringColumn(line.size());
    const int64_t menuFirst = centringColumn(menu.size());
    // Both strings are centred. Their overlap runs from the later start to the earlier end. A line
    // starting at column 10 with 20 characters (10 to 29) under a menu starting at column 5 with
    // 30 characters (5 to 34) is hidden from column 10 to 29.
    const int64_t first = std::max(lineFirst, menuFirst);
    const int64_t last = std::min(lineFirst + static_cast<int64_t>(line.size()),
                                  menuFirst + static_cast<int64_t>(menu.size())) -
                         1;
    // Columns that do not overlap mean nothing is hidden.
    if (first > last) return;
    const std::string hidden = line.substr(static_cast<std::size_t>(first - lineFirst),
                                           static_cast<std::size_t>(last - first + 1));
    add(Severity::Warning, "menu-covers-line", file.file, textLineField(kTextLineCount), page,
        "the menu line " + quotedText(menu) + " is printed over text line 5 on row " +
            std::to_string(kMenuRow) + " and hides " + quotedText(hidden) + " (columns " +
            std::to_string(first) + " to " + std::to_string(last) + ") of " + quotedText(line) +
            "; leave the fifth line empty, or move its text to the lines above",
        keysTo(visit.longestMenuState));
  }

  Story& story_;
  const Exploration& exploration_;
  std::vector<Finding>& findings_;
  std::set<std::string> pagesWithEntryAbort_;
};

}  // namespace

void addFlowFindings(Story& story, const Exploration& exploration, std::vector<Finding>& findings) {
  // A temporary checker appends all flow findings to the caller's vector.
  FlowChecker(story, exploration, findings).run();
}

}  // namespace quillon::tool
