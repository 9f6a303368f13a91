// The ground under the wheels: the road profile of each surface type (joints, bumps, noise),
// runway centreline lights, and the aircraft's response on its gear, felt by the body model.
#pragma once

#include <cstdint>

#include "camera/effects_input.h"
#include "camera/effects_signal.h"

namespace zelto::camera {

// Per surface type: the coarse noise (amplitude and correlation length, metres), the fine noise
// that rattles (amplitude and length), expansion joints and random bumps (negative: dips).
struct SurfaceSet {
  double noiseAmplitude, noiseLength, fineAmplitude, fineLength;
  double jointSpacing, jointDepth, bumpChance, bumpHeight;
};
const SurfaceSet& surfaceSet(std::int32_t surfaceType);

// The fixed part of the road's height (metres) at rolled distance x for wheel channel k.
double roadHeight(double x, int k, const SurfaceSet& s);

// Height (metres) of the centreline lights at distance `along` from the runway's start, for a
// wheel set whose overlap with the lights is `overlap` (0 to 1).
double centrelineLightHeight(double alongMetres, double overlap);
// How much of the main gear runs over the lights (0 when no wheel is within 6 in of them).
double centrelineLightOverlap(double lateralMetres, double gearTrackMetres);

// What the ground adds in one substep.
struct GroundStep {
  bool onGround = false;
  double groundSpeedMs = 0;
  const SurfaceSet* surface = nullptr;
  double rumble = 0;          // the Ground rumble multiplier, squared
  bool onRunway = false;
  double runwayAlongMetres = 0;  // main gear's distance from the runway's start ...
  double runwayDirection = 1;    // ... and the cosine between the headings
  double lightOverlap = 0;
  double windForce[3] = {};   // heave (m/s^2), pitch and roll (rad/s^2) from the wind
};

// Accelerations the body model feels: right, up, forward (m/s^2); pitch and bank (rad/s^2).
struct GroundFeel {
  double accel[3] = {};
  double pitch = 0, bank = 0;
};

class GroundResponse {
 public:
  explicit GroundResponse(std::uint32_t seed = 0x2545F491u) : rng_(seed), seed_(seed) {}
  void reset() { *this = GroundResponse{seed_}; }
  GroundFeel step(const GroundStep& in, const AircraftFactors& f, double h);
  // The gear's springs take the touchdown: a downward velocity of the aircraft's heave (m/s).
  void kickHeave(double rate) { heave_.kick(rate); }
  double rolledDistance() const { return distance_; }

 private:
  double channelHeight(int k, double x, const GroundStep& in, double lightAlong, double h);

  Xorshift rng_;
  std::uint32_t seed_;
  double distance_ = 0;
  double smoothedRumble_ = 0;
  double lastRaw_[4] = {};  // heave, pitch, roll and rattle heights before the multiplier
  BandNoise coarse_[3];
  BandNoise fine_[2];
  BaseResonator heave_, pitch_, roll_, rattle_;
};

}  // namespace zelto::camera
