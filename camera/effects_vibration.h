// Engine vibration: two oscillators per engine slot (once per propeller revolution, and the
// firing or blade-pass frequency), evaluated by the module on top of the pose.
#pragma once

#include "camera/effects_input.h"
#include "camera/effects_signal.h"
#include "camera/pose_record_fill.h"

namespace zelto::camera {

class EngineVibration {
 public:
  explicit EngineVibration(std::uint32_t seed = 0x6C8E9CF5u) : rng_(seed), seed_(seed) {}
  void reset() { *this = EngineVibration{seed_}; }
  // Advances the oscillators by dt and writes all eight (slot i: entries 2i and 2i+1).
  void step(const EffectsInput& engines, const AircraftProfile& profile, double massFactor,
            double level, double gazeHold, double dt, CameraOscillator (&out)[kOscillatorCount]);

 private:
  struct Oscillator {
    double envelope = 0;
    double phase = 0;
  };
  struct Target {
    double frequencyHz = 0;
    double strength = 0;
    double offset[2][3] = {};  // weights of the sine and cosine parts, metres
    double angles[2][3] = {};  // degrees
  };
  void targets(const EffectsInput& in, const AircraftProfile& profile, int slot,
               double scale, Target& a, Target& b) const;
  void advance(Oscillator& o, const Target& t, double gazeHold, double dt, CameraOscillator& out);

  Xorshift rng_;
  std::uint32_t seed_;
  double roughness_[kEffectEngineSlots] = {};
  Oscillator oscillators_[kOscillatorCount];
};

}  // namespace zelto::camera
