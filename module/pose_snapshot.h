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

// Copies poses for the hooks of one thread. The simulator asks for the pose several times a
// frame while the program publishes one per 10 ms tick, so the last copy is kept and used again
// while the block's sequence has not moved since that copy began: the buffer of an unchanged
// sequence is never rewritten.
class PoseReader {
 public:
  // False when no complete pose could be copied (none written, or torn three times).
  bool take(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick, PoseSnapshot& out);
  // A pose that can be copied and is fresh.
  bool fresh(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick);

 private:
  const ViewBlock* block_ = nullptr;
  std::uint32_t sequence_ = 0;  // read before the kept copy began; 0 = nothing kept
  PoseRecord pose_{};
};

}  // namespace zelto::module
