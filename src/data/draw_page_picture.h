#pragma once
// A page's picture: its thumbnail on the map page and the full picture
// centred on the background.
#include <cstdint>
#include <string>

#include "data/host_file.h"
#include "errors/step_result.h"

namespace quillon {

inline constexpr int32_t XP = 159;  // pixel at which page pictures are centred
inline constexpr int32_t YP = 85;

// Called by drawPagePicture after the map page is copied to the work page
// and before anything is drawn: the player's visit count, which may fail.
using VisitCounter = StepResult (*)(void* context);

// Draws the thumbnail of page PL on the map page and the full picture on a
// fresh copy of the background in the work page; the picture F2 is read from
// the story folder. A failed step (a file step or the visit count) is
// returned at once, leaving the pages as far as they were drawn.
StepResult drawPagePicture(const StoryRoot& folder, int32_t PL, const std::string& F2, int32_t XX,
                           int32_t YY, VisitCounter countVisit, void* context);

}  // namespace quillon
