// The newest pose as one hook sees it: copied from the block, with its age and freshness.
#pragma once

#include <cstdint>

#include "common/view_block.h"

namespace zelto::module {

struct PoseSnapshot {
  PoseRecord pose;
  double ageSeconds = 0;
  bool fresh = false;  // at most 0.25 s old
};

// False when no complete pose could be copied (none written, or torn three times).
bool takePoseSnapshot(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick,
                      PoseSnapshot& out);

// A pose that can be copied and is fresh.
bool poseIsFresh(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick);

}  // namespace zelto::module
