/*
 * Copies the program's pose from the shared block into a per-reader cache and works out its age
 * from the performance counter. take copies again only when the block or its sequence has changed,
 * and fresh wraps take for callers that need only a yes or no.
 */
#include "module/pose_snapshot.h"

#include "common/pose_math.h"
#include "common/shared_words.h"
#include "common/view_block_module.h"

namespace zelto::module {

bool PoseReader::take(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick,
                      PoseSnapshot& out) {
  const std::uint32_t sequence = loadWordAcquire(&block.poseSequence);
  // Sequence 0 means no pose has been published yet.
  if (sequence == 0) return false;
  if (block_ != &block || sequence != sequence_) {
    if (!readPose(block, pose_)) {
      // Zeroing the sequence drops the kept copy, so the next call copies afresh.
      sequence_ = 0;
      return false;
    }
    block_ = &block;
    sequence_ = sequence;
  }
  out.pose = pose_;
  out.ageSeconds = poseAge(out.pose, nowCounter, secondsPerTick);
  out.fresh = isPoseFresh(out.ageSeconds);
  return true;
}

bool PoseReader::fresh(ViewBlock& block, std::int64_t nowCounter, double secondsPerTick) {
  PoseSnapshot snapshot;
  return take(block, nowCounter, secondsPerTick, snapshot) && snapshot.fresh;
}

}  // namespace zelto::module
