// What the air adds: turbulence (in flight, and a parked or taxiing aircraft rocked by the wind),
// the stall buffet and the stall jolt's pulse.
#pragma once

#include <cstdint>

#include "camera/effects_input.h"
#include "camera/effects_signal.h"

namespace zelto::camera {

struct AirStep {
  bool onGround = false;
  double trueAirspeedMs = 0;
  double heightAboveGroundMetres = 0;
  double indicatedAirspeedKnots = 0;
  double alphaDeg = 0;
  double stallAngleDeg = 0;
  double gustSpeedMs = 0;
  double meanWindMs = 0;
  double turbulence = 0;  // level multipliers
  double stallBuffet = 0;
};

// Felt accelerations right, up, forward (m/s^2); angular inputs heading, pitch, bank (rad/s^2);
// on the ground the wind's forces on the gear's heave, pitch and roll instead.
struct AirFeel {
  double accel[3] = {};
  double angular[3] = {};
  double groundWind[3] = {};
};

class AirForcing {
 public:
  explicit AirForcing(std::uint32_t seed = 0x9E3779B9u) : rng_(seed), seed_(seed) {}
  void reset() { *this = AirForcing{seed_}; }
  AirFeel step(const AirStep& in, const AircraftFactors& f, double h);
  // A stall jolt of this size (its sign picks the wing that drops), already scaled by its level.
  void startJolt(double signedSize);
  bool joltRunning() const { return joltSeconds_ >= 0; }

 private:
  void turbulence(const AirStep& in, const AircraftFactors& f, double h, AirFeel& feel);
  void buffet(const AirStep& in, const AircraftFactors& f, double h, AirFeel& feel);
  void jolt(const AircraftFactors& f, double h, AirFeel& feel);

  Xorshift rng_;
  std::uint32_t seed_;
  BandNoise gust_[3];
  NoiseResonator buffet_[4];
  double buffetLag_ = 0;
  double joltSeconds_ = -1;  // time into the pulse; negative when none runs
  double joltSize_ = 0;
  double joltPitchLag_ = 0, joltBankLag_ = 0;
};

}  // namespace zelto::camera
