// The effects' inputs: one record per variable sample of the module's ring, the aircraft's
// physical profile and the factors derived from it, and the ten effect levels as multipliers.
//
// Units are in the names. Aircraft axes: x right, y up, z forward. The simulator's attitude
// variables count pitch positive nose down and bank positive left wing down; heading is true,
// clockwise from north. World velocity: x east, y up, z north.
#pragma once

#include <cstdint>

#include "common/view_block.h"
#include "simlink/aircraft_traits.h"
#include "viewpoints/effect_levels.h"

namespace zelto::camera {

inline constexpr int kEffectEngineSlots = 4;

struct EffectsInput {
  double time = 0;  // seconds: the sample's counter value x the counter period
  double bankDeg = 0, pitchDeg = 0, headingDeg = 0;
  double worldVelocityFps[3] = {};  // east, up, north
  double gForce = 1;
  double verticalSpeedFpm = 0;
  bool onGround = false;
  double groundSpeedKnots = 0;
  std::int32_t surfaceType = 0;
  double indicatedAirspeedKnots = 0, trueAirspeedKnots = 0;
  double altitudeAboveGroundFeet = 0;
  double alphaDeg = 0;
  bool stallWarning = false;
  double aircraftWindKnots[3] = {};  // aircraft axes: right, up, forward
  bool slew = false;
  bool hasPosition = false;
  double latitudeDeg = 0, longitudeDeg = 0;
  bool hasEngines = false;
  std::int32_t engineType = 0;
  std::int32_t engineCount = 0;  // 0 to 4
  double engineRpm[kEffectEngineSlots] = {};
  double propRpm[kEffectEngineSlots] = {};
  bool combustion[kEffectEngineSlots] = {};
};

// One sample of the ring; unavailable variables read as 0 (and slew, position and engines as
// absent).
EffectsInput makeEffectsInput(const VariableSample& sample, std::uint64_t availableMask,
                              double secondsPerCount);

// Every number the models read is finite.
bool effectsInputValid(const EffectsInput& in);

// Engine types of the simulator that vibrate.
inline constexpr std::int32_t kEnginePiston = 0;
inline constexpr std::int32_t kEngineTurboprop = 5;

// A gear contact point in metres (aircraft axes).
struct GearPoint {
  double x = 0, y = 0, z = 0;
};

// The aircraft as the effects see it (defaultAircraftProfile: a light single-engine one).
struct AircraftProfile {
  std::int32_t engineType = kEnginePiston;
  int gearCount = 0;  // the points below in use: centre wheel, left mains, right mains
  GearPoint gear[4] = {};
  int cylinders = 0;
  int propellerBlades = 0;
  double gearReductionRatio = 1.0;
  double maxWeightKg = 0;
  double wingAreaM2 = 0, wingSpanM = 0;
};

// The default aircraft (a light single-engine one) has every factor 1.
struct AircraftFactors {
  double gearSpacingM;          // L: nose (centre) wheel ahead of the mains' midpoint
  double gearTrackM;            // t: between the main wheels
  double massFactor;            // (default weight / weight)^0.25: heavier shakes less
  double frequencyScale;        // ground response frequencies
  double rattleFactor;          // weight of the 13 Hz rattle
  double gustGain;              // response to gusts, by wing loading
  double rollFactor;            // roll response, by span
  double sizeFactor;            // pitch response divides by it, by wing area
  double buffetGain;
  double buffetFrequencyScale;
  double joltGain;
  double touchdownPitchLever;   // by gear spacing
  double touchdownRollLever;    // by gear track
};

AircraftProfile defaultAircraftProfile();
// Gear: the centre wheel, then the left and the right mains.
AircraftProfile profileFromTraits(const AircraftTraits& traits);
AircraftFactors deriveFactors(const AircraftProfile& profile);

// The levels (0 to 100, above 100 read as 100) turned into what the models multiply by: L/50 for
// the strengths, 1.6^((L-50)/50) for stiffness, L/100 for the two holds.
struct EffectScales {
  double inertia = 0, stiffness = 0, touchdown = 0, groundRumble = 0, turbulence = 0,
         stallBuffet = 0, stallJolt = 0, horizonHold = 0, gazeHold = 0, engineVibration = 0;
};
EffectScales effectScales(const EffectLevels& levels);

}  // namespace zelto::camera
