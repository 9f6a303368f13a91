#include "module/pose_snapshot.h"

#include "common/pose_math.h"
#include "common/view_block_module.h"

namespace zelto::module {

bool takePoseSnapshot(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick,
                      PoseSnapshot& out) {
  if (!readPose(block, out.pose)) return false;
  out.ageSeconds = poseAge(out.pose, nowCounter, secondsPerTick);
  out.fresh = isPoseFresh(out.ageSeconds);
  return true;
}

bool poseIsFresh(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick) {
  PoseSnapshot snapshot;
  return takePoseSnapshot(block, nowCounter, secondsPerTick, snapshot) && snapshot.fresh;
}

}  // namespace zelto::module
