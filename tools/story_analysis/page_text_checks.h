#pragma once
// The page text part of `check`: what one page file holds.
#include <cstdint>
#include <vector>

#include "story_analysis/findings.h"
#include "story_analysis/story_model.h"

namespace quillon::tool {

// Titles and text lines that do not fit, control bytes, keys no key press
// gives, labels without a key.
void addPageTextFindings(int32_t page, const PageFile& file, std::vector<Finding>& findings);

}  // namespace quillon::tool
