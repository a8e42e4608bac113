#pragma once
// How page files are written, line by line, and the encoding of story files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "story_analysis/findings.h"
#include "story_analysis/story_model.h"

namespace quillon::tool {

// How one page file is written, line by line: commas that split a title, a
// label or a text line, commas at the end of a line, UTF-8 and a byte-order
// mark, each at its line and column.
void addPageSourceFindings(int32_t page, const PageFile& file, std::vector<Finding>& findings);

// A byte-order mark at the start of a file and, with `text`, text written in
// UTF-8 (one finding a line); `markShownWhere` says what the player makes of
// the mark and what to do.
void addEncodingFindings(const std::string& file, std::string_view bytes, int32_t page,
                         const std::string& markShownWhere, bool text,
                         std::vector<Finding>& findings);

}  // namespace quillon::tool
