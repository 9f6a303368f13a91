// The effects engine: makes the camera behave like a head in a moving aircraft. It is fed every
// variable sample (ingestSample) and evaluated once per camera tick; the result is a small
// offset of the eye in position and angle plus eight oscillators, laid on the rig's eye by
// applyEffects (effects_apply.h).
//
// Output axes: offsets right, up, forward (metres); angles heading, pitch, bank in the effects'
// own sense (degrees: heading right, pitch up, bank right positive).
#pragma once

#include <cstdint>
#include <vector>

#include "camera/effects_air.h"
#include "camera/effects_body.h"
#include "camera/effects_conditioning.h"
#include "camera/effects_ground.h"
#include "camera/effects_input.h"
#include "camera/effects_vibration.h"
#include "camera/pose_record_fill.h"
#include "camera/runway_list.h"

namespace zelto::camera {

struct EffectsOutput {
  double offset[3] = {};      // metres
  double offsetRate[3] = {};  // m/s
  double angles[3] = {};      // degrees
  double angleRates[3] = {};  // deg/s
  CameraOscillator oscillators[kOscillatorCount];
};
static_assert(sizeof(EffectsOutput) == 992);

bool isZero(const EffectsOutput& out);

class EffectsEngine {
 public:
  // At start, when the view kind changes and when the flight is left: clears every filter,
  // model, impulse and the output.
  void resetEffects();
  void ingestSample(const EffectsInput& in);
  // Once per tick while effects are on; dt and now in seconds (now on the samples' time base).
  const EffectsOutput& evaluate(const EffectScales& levels, bool exterior, double dt, double now);

  void setAircraft(const AircraftProfile& profile);
  // Takes a copy of the runway list when it changed since the last look.
  void followRunways(const RunwayList& runways) { runways.copyIfChanged(runwaysSeen_, runways_); }

  const EffectsOutput& output() const { return output_; }
  void clearOutput() { output_ = EffectsOutput{}; }
  // For tests and plots: the slew fade (0 to 1) and the rolled distance.
  double fade() const { return fade_; }
  const SampleConditioner& conditioner() const { return conditioner_; }

 private:
  void fireImpulses(const EffectScales& levels);
  void runSubsteps(const EffectScales& levels, const BodyParameters& p, double dt, double now);
  GroundStep groundStep(const EffectScales& levels) const;
  double followHorizon(const EffectScales& levels, double dt);

  AircraftProfile profile_ = defaultAircraftProfile();
  AircraftFactors factors_ = deriveFactors(profile_);
  std::vector<RunwayRecord> runways_;
  std::uint32_t runwaysSeen_ = 0;

  SampleConditioner conditioner_;
  BodyModel body_;
  GroundResponse ground_;
  AirForcing air_;
  EngineVibration vibration_;
  Xorshift signs_{0x1B873593u};
  bool exterior_ = false;
  double fade_ = 1;
  double holdDeg_ = 0;
  bool holdSettled_ = false;  // the hold has started at its target since the view was entered
  bool modelRan_ = false;     // the model has run since the reset: its output has rates
  EffectsOutput output_;
  EffectsOutput previous_;  // the last evaluation, for the rates (kept when the output is cleared)
};

}  // namespace zelto::camera
