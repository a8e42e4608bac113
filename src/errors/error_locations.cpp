// The table of error locations: each guarded step's number, what it concerns
// and what the author can do about it.
#include "errors/error_locations.h"

#include <array>
#include <cstddef>

namespace quillon {
namespace {

using Step = GuardedStep;

// Shared concern and advice texts: the six table-creation steps and SizeVisitCountTable all pair
// kMemory with kMoreMemory, so one edit here changes every one of those rows.
constexpr std::string_view kMemory = "the computer's memory, no file";
constexpr std::string_view kMoreMemory = "Nothing in the story causes it: free some memory.";
// Used by OpenScreen and ResetScreen, both paired with kWhereAWindowOpens.
constexpr std::string_view kDisplay = "the window";
constexpr std::string_view kWhereAWindowOpens =
    "Play where a window can be opened: in a desktop session, or with DISPLAY naming an X "
    "display.";
// Named by the three background steps (close slot, open, close); only OpenBackground has its own
// advice.
constexpr std::string_view kBackground = "the background picture sprites/bkgd2424.VIS";
// Used by ClosePageFileSlot and OpenPageFile; CheckCondition spells out its own page-file text.
constexpr std::string_view kPageFile = "the page file pages/Lppp_000.mem";
constexpr std::string_view kPicture = "the page's picture";
// The advice of every Close step in the table.
constexpr std::string_view kClosingNeverFails = "Nothing: closing a file does not fail.";

// Fields run step, location, name, action, file, advice. The size 19 must equal the number of
// GuardedStep values. A missing initializer would leave a row with step 0, which the check below
// rejects. Location 47 is shared by ClosePageFileSlot and OpenPageFile, and 83 by ClosePictureSlot
// and CountVisit.
constexpr std::array<ErrorLocation, 19> kRows = {{
    {Step::CreateAvailabilityTable, 13, "create-availability-table",
     "creating the choices' availability table (CMAI) at start-up", kMemory, kMoreMemory},
    {Step::CreateKeyTable, 14, "create-key-table",
     "creating the choices' key table (DAS) at start-up", kMemory, kMoreMemory},
    {Step::CreateTargetTable, 15, "create-target-table",
     "creating the choices' target table (DAI) at start-up", kMemory, kMoreMemory},
    {Step::CreateLabelTable, 16, "create-label-table",
     "creating the choices' label table (DDAS) at start-up", kMemory, kMoreMemory},
    {Step::CreateConditionTable, 17, "create-condition-table",
     "creating the choices' condition table (DDAI) at start-up", kMemory, kMoreMemory},
    {Step::CreateVisitCountTable, 18, "create-visit-count-table",
     "creating the visit-count table (GRAI) at start-up", kMemory, kMoreMemory},
    {Step::OpenScreen, 20, "open-screen", "opening the window at start-up", kDisplay,
     kWhereAWindowOpens},
    {Step::SizeVisitCountTable, 29, "size-visit-count-table",
     "sizing the visit counts for pages 0 to 1000 at start-up", kMemory, kMoreMemory},
    {Step::CloseSlotBeforeBackground, 31, "close-slot-before-background",
     "closing file slot 1 before the background is read", kBackground, kClosingNeverFails},
    {Step::OpenBackground, 32, "open-background", "opening the background tile at start-up",
     kBackground, "Put a readable picture file sprites/bkgd2424.VIS into the story folder."},
    {Step::CloseBackground, 42, "close-background", "closing the background after tiling it",
     kBackground, kClosingNeverFails},
    {Step::ClosePageFileSlot, 47, "close-page-file-slot",
     "closing file slot 1 before the page file of the page being entered", kPageFile,
     kClosingNeverFails},
    {Step::OpenPageFile, 47, "open-page-file", "opening the page file of the page being entered",
     kPageFile,
     "Give every page that a choice leads to a readable page file, or correct the choice's "
     "target."},
    {Step::CheckCondition, 62, "check-condition",
     "reading the visit count of a choice's condition page, as the screen is composed",
     "the page file pages/Lppp_000.mem of the page being shown",
     "Keep every condition between -1000 and 1000."},
    {Step::ResetScreen, 77, "reset-screen", "opening the blank window after Escape", kDisplay,
     kWhereAWindowOpens},
    {Step::ClosePictureSlot, 83, "close-picture-slot",
     "closing file slot 3 before the page's picture is drawn", kPicture, kClosingNeverFails},
    {Step::CountVisit, 83, "count-visit", "counting the visit of the page being entered",
     "the page file whose choice leads there (the choice's target)",
     "Keep every choice's target between 0 and 1000."},
    {Step::OpenPicture, 94, "open-picture",
     "opening the page's picture, for its map thumbnail or its full picture",
     "the page's picture sprites/NAME, named in the page file",
     "Put the picture the page file names into sprites/, readable, or correct the name."},
    {Step::ClosePicture, 116, "close-picture", "closing the page's picture after drawing it",
     kPicture, kClosingNeverFails},
}};

// Each row sits at its step's place, so a step finds its row by index.
constexpr bool rowsFollowTheSteps() {
  // Row i must carry step i. For example, swapping the two rows at 83 puts CountVisit (16) at
  // index 15, which stops the build.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].step) != i) return false;
  }
  return true;
}
// Evaluated at compile time, so a misordered table never builds.
static_assert(rowsFollowTheSteps());
// Assumes ClosePicture stays the last enumerator: a step added after it needs this bound and a new
// row, or it would have no row.
static_assert(kRows.size() == static_cast<std::size_t>(Step::ClosePicture) + 1,
              "a row for every step");

}  // namespace

// A view over the constant table, valid for the whole run; rows come in step order.
std::span<const ErrorLocation> errorLocations() { return kRows; }

// Plain indexing without a range check. The asserts above make this valid for every declared step,
// so the step must be one of the enumerators.
const ErrorLocation& errorLocation(GuardedStep step) {
  return kRows[static_cast<std::size_t>(step)];
}

// For example, CountVisit and ClosePictureSlot both give 83, so the number alone cannot tell which
// step failed.
int32_t locationOf(GuardedStep step) { return errorLocation(step).location; }

}  // namespace quillon
