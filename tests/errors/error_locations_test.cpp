// The table of error locations: every guarded step has its own row, and each
// row carries the number the player's abort message names for that step.
#include "errors/error_locations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillon {
namespace {

struct Expected {
  GuardedStep step;
  int32_t location;
};

// The numbers a story's author sees in the abort messages; several steps
// that no story can make fail (the closes, memory) are pinned here only.
constexpr Expected kExpected[] = {
    {GuardedStep::CreateAvailabilityTable, 13},
    {GuardedStep::CreateKeyTable, 14},
    {GuardedStep::CreateTargetTable, 15},
    {GuardedStep::CreateLabelTable, 16},
    {GuardedStep::CreateConditionTable, 17},
    {GuardedStep::CreateVisitCountTable, 18},
    {GuardedStep::OpenScreen, 20},
    {GuardedStep::SizeVisitCountTable, 29},
    {GuardedStep::CloseSlotBeforeBackground, 31},
    {GuardedStep::OpenBackground, 32},
    {GuardedStep::CloseBackground, 42},
    {GuardedStep::ClosePageFileSlot, 47},
    {GuardedStep::OpenPageFile, 47},
    {GuardedStep::CheckCondition, 62},
    {GuardedStep::ResetScreen, 77},
    {GuardedStep::ClosePictureSlot, 83},
    {GuardedStep::CountVisit, 83},
    {GuardedStep::OpenPicture, 94},
    {GuardedStep::ClosePicture, 116},
};

TEST(ErrorLocations, EveryStepHasOneRowWithTheNumberItsMessageNames) {
  ASSERT_EQ(errorLocations().size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    const ErrorLocation& row = errorLocation(e.step);
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.step, e.step);
    EXPECT_EQ(row.location, e.location);
    EXPECT_EQ(locationOf(e.step), e.location);
  }
}

// Listings and scripts tell the steps apart by name, also where two share a
// number; every row says what it concerns and what the author can do.
TEST(ErrorLocations, RowsHaveDistinctNamesAndEveryText) {
  std::set<std::string> names;
  for (const ErrorLocation& row : errorLocations()) {
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    EXPECT_FALSE(row.action.empty()) << row.name;
    EXPECT_FALSE(row.file.empty()) << row.name;
    EXPECT_FALSE(row.advice.empty()) << row.name;
  }
}

}  // namespace
}  // namespace quillon
