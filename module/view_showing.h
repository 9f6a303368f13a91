// Which view the simulator shows, and since when: a pose is meant for the view that showed when
// the program computed it. In the tower the pose's position is a place in the world, in the
// other modes an offset from the eye: a cockpit pose taken for a tower pose puts the tower camera
// near latitude 0, longitude 0 until the program has seen the change. A pose written for the
// showing view carries a time stamp from a camera tick that began after the view showed.
#pragma once

#include <cstdint>

namespace zelto::module {

class ShowingView {
 public:
  // Called on each frame of the current view object with its mode; returns the counter value
  // of the first frame that showed this view object in this mode.
  std::int64_t observe(std::uintptr_t viewObject, std::uint32_t mode, std::int64_t now);

 private:
  bool seen_ = false;
  std::uintptr_t viewObject_ = 0;
  std::uint32_t mode_ = 0;
  std::int64_t since_ = 0;
};

// A pose stamped before the view showed was computed for another view (or none).
inline bool poseMeantForView(std::int64_t poseTimestamp, std::int64_t shownSince) {
  return poseTimestamp >= shownSince;
}

// The tower shows the program's static camera only through the pose; the simulator's own tower
// camera can stand kilometres away. A loaded machine holds the program up now and then (its
// ticks take up to half a second and its 10 ms waits up to one; under Wine the simulator's
// frames stop for a second with it), and the pose it wrote last then comes late: it is kept
// rather than flashing the simulator's tower up between two of the program's frames (a static
// camera held still shows nothing amiss). The view goes back to the simulator once the program
// has stopped writing: its pose over two seconds old and shown for 30 of the simulator's frames,
// so that a machine that stalled as a whole is not taken for a program that stopped. Only a
// program that was keeping up is held: until a fresh pose comes, late ones are ignored as in
// every other view.
class TowerPoseHold {
 public:
  static constexpr double kSeconds = 2.0;
  static constexpr int kFrames = 30;

  // Called on each tower frame with the newest pose; whether it still places the tower.
  bool keeps(std::int64_t poseTimestamp, double poseAgeSeconds);

 private:
  std::int64_t timestamp_ = 0;
  int frames_ = 0;       // tower frames that showed the pose stamped `timestamp_`
  bool holding_ = false;  // a fresh pose came since the last one let go
};

// Whether the view object's position (+188) is the aircraft's in this mode: in the cockpit and
// spot modes it is; in the tower it is the tower camera's, and in the others it is not known.
bool viewPositionIsAircrafts(std::uint32_t mode);

}  // namespace zelto::module
