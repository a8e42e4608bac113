#pragma once
// The tiled background, drawn once at start-up.
#include <cstdint>

#include "data/host_file.h"
#include "errors/step_result.h"

namespace quillon {

inline constexpr const char* kBackgroundName = "bkgd2424.VIS";
// The tile's width and height, which its name gives too.
inline constexpr int32_t kBackgroundTileSize = 24;

// Tiles "sprites\bkgd2424.VIS" of the story folder over the work page and
// copies it to pages 0, 2, 3. A failed file step is returned at once.
StepResult tileBackground(const StoryRoot& folder);

}  // namespace quillon
