// The head's pose as the camera lays it on the eye: the newest tracker samples mapped to the
// eye's axes, led to the tick's moment by the head's own rate, held when the stream pauses and
// brought back to the centre when it has stopped.
//
// Axes and signs, as the eye takes them: x right, y up, z forward (metres); yaw looks right,
// pitch looks up, roll tilts the head to the right (degrees). A tracker that counts an axis the
// other way is set to invert it.
#pragma once

#include <cstdint>

#include "headtrack/head_settings.h"
#include "headtrack/opentrack_datagram.h"

namespace zelto::headtrack {

struct StampedHeadSample {
  HeadSample sample;
  double seconds = 0;  // when it was sampled (SampleClock), on the camera tick's clock
};

// The newest samples, handed from the receiver to the camera under a lock.
struct HeadSamples {
  static constexpr std::uint32_t kKept = 16;
  StampedHeadSample ring[kKept];
  std::uint32_t taken = 0;  // samples pushed so far; the newest is at (taken - 1) % kKept

  void push(const StampedHeadSample& s) { ring[taken++ % kKept] = s; }
  std::uint32_t size() const { return taken < kKept ? taken : kKept; }
  // 0 is the newest.
  const StampedHeadSample& newest(std::uint32_t back = 0) const { return ring[(taken - 1 - back) % kKept]; }
};

struct HeadLayer {
  double offset[3] = {};      // metres
  double offsetRate[3] = {};  // m/s
  double angles[3] = {};      // degrees: yaw, pitch, roll
  double angleRates[3] = {};  // deg/s
};

// How far the eye follows the head before it stops: a seat, not a room.
inline constexpr double kMaxEyeShiftMetres[3] = {0.30, 0.20, 0.40};
inline constexpr double kMaxEyePitchDegrees = 89;
inline constexpr double kMaxEyeRollDegrees = 90;

// After this long without a sample the tracker counts as stopped, and the eye returns to the
// centre over kReturnSeconds.
inline constexpr double kStoppedSeconds = 1.0;
inline constexpr double kReturnSeconds = 1.0;
// The rate is the slope of the samples of this last stretch.
inline constexpr double kRateWindowSeconds = 0.06;
// ...when they span at least this long (a little more than a period at 250 Hz); until then the
// newest sample holds still.
inline constexpr double kMinRateSpanSeconds = 0.005;
// A sample is led to the tick's moment by its rate for at most this long; an older one is held
// still there (a late or paused stream), so the picture never runs far ahead of the head. Long
// enough for a few lost or held-back datagrams (SampleClock) at 120 Hz, or one at 30 Hz.
inline constexpr double kMaxLeadSeconds = 0.05;

class HeadMotion {
 public:
  // `now` and `dt` in seconds on the samples' clock.
  HeadLayer evaluate(const HeadSamples& samples, const HeadTrackSettings& settings, double now, double dt);
  void reset() { smoothing_ = false; }

 private:
  bool smoothing_ = false;
  HeadLayer smoothed_;
};

}  // namespace zelto::headtrack
