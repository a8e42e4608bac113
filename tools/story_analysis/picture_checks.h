#pragma once
// The picture part of `check`.
#include <cstdint>
#include <set>
#include <vector>

#include "story_analysis/findings.h"
#include "story_analysis/story_model.h"

namespace quillon::tool {

// The pictures of the given pages and the background: missing files (for
// pages never entered; entered ones are flow findings), sizes, values.
void addPictureFindings(Story& story, const std::vector<int32_t>& pages,
                        const std::set<int32_t>& entered, std::vector<Finding>& findings);

}  // namespace quillon::tool
