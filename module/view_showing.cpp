/*
 * Tracks which view object and mode are showing and since when, and holds the last tower pose
 * through stalls of the program. It also tells in which modes the view object's position is the
 * aircraft's. ShowingView and TowerPoseHold each keep their own state and expect one call per
 * frame.
 */
#include "module/view_showing.h"

#include "common/pose_math.h"
#include "common/sim_layout.h"

namespace zelto::module {

namespace {
constexpr std::uint32_t kModeCockpit2d = 1;
}  // namespace

std::int64_t ShowingView::observe(std::uintptr_t viewObject, std::uint32_t mode, std::int64_t now) {
  // A change of object or mode restarts the clock at `now`; the first call always does.
  if (!seen_ || viewObject != viewObject_ || mode != mode_) {
    seen_ = true;
    viewObject_ = viewObject;
    mode_ = mode;
    since_ = now;
  }
  return since_;
}

bool TowerPoseHold::keeps(std::int64_t poseTimestamp, double poseAgeSeconds) {
  // A new pose stamp restarts the frame count, and the count is capped at kFrames. Release needs
  // both conditions: a pose 3 s old that has been seen for only 10 frames keeps holding until its
  // 30th frame.
  if (frames_ == 0 || poseTimestamp != timestamp_) {
    timestamp_ = poseTimestamp;
    frames_ = 0;
  }
  if (frames_ < kFrames) ++frames_;
  if (isPoseFresh(poseAgeSeconds)) holding_ = true;
  if (holding_ && poseAgeSeconds > kSeconds && frames_ >= kFrames) holding_ = false;
  return holding_;
}

bool viewPositionIsAircrafts(std::uint32_t mode) {
  return mode == kModeCockpit2d || mode == sim::kModeCockpit || mode == sim::kModeSpot;
}

}  // namespace zelto::module
