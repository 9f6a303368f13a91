#include "camera/effects_input.h"

#include <algorithm>
#include <cmath>

#include "common/sim_variables.h"

namespace zelto::camera {

namespace {

constexpr double kSwitchOn = 0.5;  // a Bool variable counts as set from this value

// The default aircraft: its weight, wing and gear give every factor 1.
constexpr double kDefaultWeightKg = 1156.660544;
constexpr double kDefaultWingAreaM2 = 16.16512896;
constexpr double kDefaultWingSpanM = 11.00328;
constexpr double kDefaultGearSpacingM = 1.70688;  // 4.5 ft + 1.1 ft
constexpr double kDefaultGearTrackM = 2.7432;     // 9 ft

// How strongly each factor follows the aircraft, and how far it may go.
constexpr double kMassExponent = 0.25;            // shaking amplitude vs weight
constexpr double kGroundFrequencyExponent = 0.12; // heavier aircraft sit on softer-feeling gear
constexpr double kMinFactor = 0.3, kMaxFactor = 3.0;
constexpr double kMinFrequencyScale = 0.4, kMaxFrequencyScale = 1.5;

bool available(std::uint64_t mask, int index) { return (mask >> index) & 1u; }

double positiveOr(double value, double fallback) {
  return std::isfinite(value) && value > 0 ? value : fallback;
}

double factor(double value) { return std::clamp(value, kMinFactor, kMaxFactor); }

}  // namespace

EffectsInput makeEffectsInput(const VariableSample& sample, std::uint64_t availableMask,
                              double secondsPerCount) {
  const double* v = sample.values;
  EffectsInput in;
  in.time = static_cast<double>(sample.timestamp) * secondsPerCount;
  in.bankDeg = v[kVarBankDegrees];
  in.pitchDeg = v[kVarPitchDegrees];
  in.headingDeg = v[kVarHeadingTrue];
  for (int i = 0; i < 3; ++i) in.worldVelocityFps[i] = v[kVarVelocityWorldX + i];
  in.gForce = v[kVarGForce];
  in.verticalSpeedFpm = v[kVarVerticalSpeed];
  in.onGround = v[kVarOnGround] >= kSwitchOn;
  in.altitudeAboveGroundFeet = v[kVarAltAboveGround];
  in.groundSpeedKnots = v[kVarGroundVelocity];
  const double surface = v[kVarSurfaceType];
  in.surfaceType = std::isfinite(surface) && std::fabs(surface) < 1e6 ? static_cast<std::int32_t>(surface) : 0;
  in.indicatedAirspeedKnots = v[kVarAirspeedIndicated];
  in.trueAirspeedKnots = v[kVarAirspeedTrue];
  in.alphaDeg = v[kVarIncidenceAlpha];
  in.stallWarning = v[kVarStallWarning] >= kSwitchOn;
  for (int i = 0; i < 3; ++i) in.aircraftWindKnots[i] = v[kVarAircraftWindX + i];
  in.slew = available(availableMask, kVarSlewActive) && v[kVarSlewActive] >= kSwitchOn;
  in.hasPosition = available(availableMask, kVarLatitude) && available(availableMask, kVarLongitude);
  if (in.hasPosition) {
    in.latitudeDeg = v[kVarLatitude];
    in.longitudeDeg = v[kVarLongitude];
  }
  in.hasEngines = available(availableMask, kVarEngineType) &&
                  available(availableMask, kVarNumberOfEngines);
  if (in.hasEngines) {
    const double type = v[kVarEngineType], count = v[kVarNumberOfEngines];
    in.engineType = std::isfinite(type) && std::fabs(type) < 1e6 ? static_cast<std::int32_t>(type) : -1;
    in.engineCount = std::isfinite(count) ? static_cast<std::int32_t>(std::clamp(count, 0.0, 4.0)) : 0;
  }
  for (int i = 0; i < kEffectEngineSlots; ++i) {
    if (available(availableMask, kVarEngine1Rpm + i)) in.engineRpm[i] = v[kVarEngine1Rpm + i];
    if (available(availableMask, kVarProp1Rpm + i)) in.propRpm[i] = v[kVarProp1Rpm + i];
    if (available(availableMask, kVarEngine1Combustion + i)) {
      in.combustion[i] = v[kVarEngine1Combustion + i] >= kSwitchOn;
    }
  }
  return in;
}

bool effectsInputValid(const EffectsInput& in) {
  double sum = in.time + in.bankDeg + in.pitchDeg + in.headingDeg + in.gForce +
               in.verticalSpeedFpm + in.groundSpeedKnots + in.indicatedAirspeedKnots +
               in.trueAirspeedKnots + in.altitudeAboveGroundFeet + in.alphaDeg + in.latitudeDeg +
               in.longitudeDeg;
  for (int i = 0; i < 3; ++i) sum += in.worldVelocityFps[i] + in.aircraftWindKnots[i];
  for (int i = 0; i < kEffectEngineSlots; ++i) sum += in.engineRpm[i] + in.propRpm[i];
  // Any NaN or infinity makes the sum NaN or infinite (or NaN from inf - inf).
  return std::isfinite(sum);
}

AircraftProfile defaultAircraftProfile() { return AircraftProfile{}; }

AircraftFactors deriveFactors(const AircraftProfile& p) {
  const double weight = positiveOr(p.maxWeightKg, kDefaultWeightKg);
  const double area = positiveOr(p.wingAreaM2, kDefaultWingAreaM2);
  const double span = positiveOr(p.wingSpanM, kDefaultWingSpanM);
  double spacing = kDefaultGearSpacingM, track = kDefaultGearTrackM;
  if (p.gearCount >= 3) {
    spacing = positiveOr(std::fabs(p.gear[0].z - 0.5 * (p.gear[1].z + p.gear[2].z)), spacing);
    track = positiveOr(std::fabs(p.gear[2].x - p.gear[1].x), track);
  }
  const double weightRatio = kDefaultWeightKg / weight;
  const double massFactor = std::pow(weightRatio, kMassExponent);
  const double wingLoadingRatio = (kDefaultWeightKg / kDefaultWingAreaM2) / (weight / area);
  AircraftFactors f;
  f.gearSpacingM = spacing;
  f.gearTrackM = track;
  f.massFactor = massFactor;
  f.frequencyScale = std::clamp(std::pow(weightRatio, kGroundFrequencyExponent),
                                kMinFrequencyScale, kMaxFrequencyScale);
  f.rattleFactor = massFactor;
  f.gustGain = factor(wingLoadingRatio);
  f.rollFactor = factor(kDefaultWingSpanM / span);
  f.sizeFactor = factor(std::sqrt(area / kDefaultWingAreaM2));
  f.buffetGain = massFactor;
  f.buffetFrequencyScale = std::clamp(std::sqrt(kDefaultWingSpanM / span), kMinFrequencyScale,
                                      kMaxFrequencyScale);
  f.joltGain = massFactor;
  f.touchdownPitchLever = factor(spacing / kDefaultGearSpacingM);
  f.touchdownRollLever = factor(track / kDefaultGearTrackM);
  return f;
}

EffectScales effectScales(const std::uint8_t (&levels)[kEffectCount]) {
  double l[kEffectCount];
  for (int i = 0; i < kEffectCount; ++i) l[i] = std::min<int>(levels[i], 100);
  EffectScales s;
  s.inertia = l[kInertia] / 50.0;
  s.stiffness = std::pow(1.6, (l[kStiffness] - 50.0) / 50.0);
  s.touchdown = l[kTouchdown] / 50.0;
  s.groundRumble = l[kGroundRumble] / 50.0;
  s.turbulence = l[kTurbulence] / 50.0;
  s.stallBuffet = l[kStallBuffet] / 50.0;
  s.stallJolt = l[kStallJolt] / 50.0;
  s.horizonHold = l[kHorizonHold] / 100.0;
  s.gazeHold = l[kGazeHold] / 100.0;
  s.engineVibration = l[kEngineVibration] / 50.0;
  return s;
}

}  // namespace zelto::camera
