#pragma once
// The flow part of `check`: what playing can run into.
#include <vector>

#include "story_analysis/exploration.h"
#include "story_analysis/findings.h"
#include "story_analysis/story_model.h"

namespace quillon::tool {

// Aborts, unreachable pages, dead ends and endings, same keys, choices never
// offered, menu lines that get cut.
void addFlowFindings(Story& story, const Exploration& exploration, std::vector<Finding>& findings);

}  // namespace quillon::tool
