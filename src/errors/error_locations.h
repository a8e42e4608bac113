#pragma once
// Every guarded step of the player and the location number its abort message
// names ("at line 47"): the one table that the player, the tools, the manual
// page and the guides read. A location number may stand for more than one
// step (83 is both the close of the picture slot and the visit count), so a
// failure carries its step, and the number is looked up here.
#include <cstdint>
#include <span>
#include <string_view>

namespace quillon {

// In the order of their location numbers; steps that share a number in the
// order the player takes them.
enum class GuardedStep {
  CreateAvailabilityTable,  // CMAI, at start-up
  CreateKeyTable,           // DAS
  CreateTargetTable,        // DAI
  CreateLabelTable,         // DDAS
  CreateConditionTable,     // DDAI
  CreateVisitCountTable,    // GRAI
  OpenScreen,
  SizeVisitCountTable,
  CloseSlotBeforeBackground,
  OpenBackground,
  CloseBackground,
  ClosePageFileSlot,
  OpenPageFile,
  CheckCondition,
  ResetScreen,
  ClosePictureSlot,
  CountVisit,
  OpenPicture,
  ClosePicture,
};

struct ErrorLocation {
  GuardedStep step;
  int32_t location;         // the number the abort message names
  std::string_view name;    // for listings and scripts: "open-page-file"
  std::string_view action;  // what the player was doing when it stopped
  std::string_view file;    // what the step concerns
  std::string_view advice;  // what the story's author can do
};

// Every row, one per guarded step, in the order of the steps.
std::span<const ErrorLocation> errorLocations();
const ErrorLocation& errorLocation(GuardedStep step);
int32_t locationOf(GuardedStep step);

}  // namespace quillon
