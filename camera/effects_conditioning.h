// Sample conditioning: turns the stream of variable samples into what the effect models feel,
// filtered and free of the jumps a gap in the samples would cause, and arms the one-time
// impulses (touchdown, stall jolt).
//
// Body axes: right, up, forward (m/s^2). Rotations in the effects' own sense: heading positive
// to the right, pitch positive nose up, bank positive right wing down (rad/s, rad/s^2).
#pragma once

#include "camera/effects_input.h"
#include "camera/effects_signal.h"

namespace zelto::camera {

inline constexpr double kDefaultStallAngleDeg = 16.0;  // until the stall warning tells

// The aircraft's attitude as the columns right, up, forward in world axes (east, up, north).
struct Attitude {
  double m[3][3];  // m[row][column]
};
Attitude attitudeOf(double headingDeg, double pitchDeg, double bankDeg);

struct BodyMotion {
  double accel[3] = {};         // felt acceleration, gravity's 1 g taken out of the vertical
  double angularRate[3] = {};   // heading, pitch, bank
  double angularAccel[3] = {};
};

class SampleConditioner {
 public:
  void reset();
  // One sample, in order. Invalid samples and samples not later than the last are ignored.
  void ingest(const EffectsInput& in);

  // True from the first valid sample after a reset (or after slew ends) on.
  bool seen() const { return seen_; }
  // True once two samples (without a gap between them) have told how the aircraft moves.
  bool motionKnown() const { return motionKnown_; }
  // The time of the newest valid sample, kept through slew; negative before any.
  double newestTime() const { return newestTime_; }
  bool slewing() const { return slewing_; }
  const EffectsInput& newest() const { return newest_; }
  // The conditioned motion at time t, interpolated between the two newest samples.
  BodyMotion motionAt(double t) const;

  double gustSpeedKnots() const;
  double meanWindKnots() const;
  double stallAngleDeg() const { return stallAngleDeg_; }

  // Impulses armed since they were last taken; 0 when none. The touchdown's size is the sink
  // rate in m/s; the jolt's size is 0.5 to 1.5.
  double takeTouchdown();
  double takeJolt();

 private:
  // The felt acceleration (into accelInput_) for the aircraft's world acceleration (m/s^2).
  void feltAcceleration(const EffectsInput& in, const Attitude& attitude,
                        const double (&worldAccel)[3]);
  void conditionMotion(const EffectsInput& in, double delta, bool suspended);
  void followWind(const EffectsInput& in, double delta);
  void followTouchdown(const EffectsInput& in, double delta);
  void followStall(const EffectsInput& in, double delta, bool suspended);

  bool seen_ = false;
  bool motionKnown_ = false;
  bool slewing_ = false;
  double newestTime_ = -1;
  EffectsInput newest_;
  EffectsInput previous_;
  Attitude attitude_{};
  double suspendedUntil_ = 0;

  // Motion filters and the raw inputs they were last fed (fed again while suspended).
  TwoStageLowPass accelFilter_[3], rateFilter_[3], angularAccelFilter_[3];
  double accelInput_[3] = {}, rateInput_[3] = {}, angularAccelInput_[3] = {};
  double rawRate_[3] = {};  // the unfiltered rate of the last sample, for the angular acceleration
  bool ratePrimed_ = false;  // rawRate_ holds a rate of the sample before
  BodyMotion motion_, previousMotion_;
  double motionTime_ = 0, previousMotionTime_ = 0;

  double windMeanKnots_[3] = {};  // world axes
  double turbulenceEnergy_ = 0;   // knots^2

  double airborneSeconds_ = 0;
  double holdVerticalUntil_ = -1;
  double heldVertical_ = 0;
  double touchdownSize_ = 0;

  double stallAngleDeg_ = kDefaultStallAngleDeg;
  double peakG_ = 1;
  double lastJoltTime_ = -1e9;
  double joltSize_ = 0;
};

}  // namespace zelto::camera
