/*
 * Turns raw simulator data and settings into what the effect models read. makeEffectsInput copies
 * one ring sample into an EffectsInput and reads the optional variables (slew, position, engine
 * data) only when their bit in the available mask is set; effectsInputValid then screens the
 * record by summing its numbers. profileFromTraits describes an aircraft, and deriveFactors
 * compares its weight, wing area, span and gear geometry with the default aircraft's, computed
 * once, to give scaling factors that are 1 for the default. effectScales turns the ten 0 to 100
 * levels into multipliers.
 */
#include "camera/effects_input.h"

#include <algorithm>
#include <cmath>

#include "common/sim_variables.h"

namespace zelto::camera {

namespace {

constexpr double kSwitchOn = 0.5;  // a Bool variable counts as set from this value

// The weight whose shaking is the designed one: the default aircraft's.
constexpr double kReferenceWeightKg = 1156.660544;

// How strongly each factor follows the aircraft, and how far it may go.
constexpr double kMassExponent = 0.25;            // shaking amplitude vs weight
// frequencyScale = weightRatio^0.12: an aircraft twice the reference weight gets 0.5^0.12 ≈ 0.92.
constexpr double kGroundFrequencyExponent = 0.12; // heavier aircraft sit on softer-feeling gear
// Limits for the gust, roll, size and touchdown lever factors; the mass factor itself is not
// clamped.
constexpr double kMinFactor = 0.3, kMaxFactor = 3.0;
constexpr double kMinFrequencyScale = 0.4, kMaxFrequencyScale = 1.5;

// Bit i of the mask stands for variable index i, so indices must stay below 64.
bool available(std::uint64_t mask, int index) { return (mask >> index) & 1u; }

// Rejects NaN, infinity, zero and negatives, so divisions by these sizes stay finite.
double positiveOr(double value, double fallback) {
  return std::isfinite(value) && value > 0 ? value : fallback;
}

double factor(double value) { return std::clamp(value, kMinFactor, kMaxFactor); }

}  // namespace

// Variables without a mask check are copied as they stand. The optional fields keep their defaults
// when their bits are clear.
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
  // The cast truncates toward zero (3.7 gives 3). Non-finite or out-of-range values become 0,
  // which surfaceSet maps to concrete.
  in.surfaceType = std::isfinite(surface) && std::fabs(surface) < 1e6 ? static_cast<std::int32_t>(surface) : 0;
  in.indicatedAirspeedKnots = v[kVarAirspeedIndicated];
  in.trueAirspeedKnots = v[kVarAirspeedTrue];
  in.alphaDeg = v[kVarIncidenceAlpha];
  in.stallWarning = v[kVarStallWarning] >= kSwitchOn;
  for (int i = 0; i < 3; ++i) in.aircraftWindKnots[i] = v[kVarAircraftWindX + i];
  in.slew = available(availableMask, kVarSlewActive) && v[kVarSlewActive] >= kSwitchOn;
  // Position counts only when both latitude and longitude are available; otherwise both stay 0.
  in.hasPosition = available(availableMask, kVarLatitude) && available(availableMask, kVarLongitude);
  if (in.hasPosition) {
    in.latitudeDeg = v[kVarLatitude];
    in.longitudeDeg = v[kVarLongitude];
  }
  in.hasEngines = available(availableMask, kVarEngineType) &&
                  available(availableMask, kVarNumberOfEngines);
  if (in.hasEngines) {
    const double type = v[kVarEngineType], count = v[kVarNumberOfEngines];
    // An unusable engine type becomes -1, which is neither piston nor turboprop, so the engine
    // makes no vibration. The count is clamped to 0 to 4 and truncated: 2.9 gives 2, and NaN gives
    // 0.
    in.engineType = std::isfinite(type) && std::fabs(type) < 1e6 ? static_cast<std::int32_t>(type) : -1;
    in.engineCount = std::isfinite(count) ? static_cast<std::int32_t>(std::clamp(count, 0.0, 4.0)) : 0;
  }
  // Slot i reads the variable i places after engine 1's, so each per-engine variable group must
  // lie at consecutive indices.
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
  // Booleans and the integer fields are left out of the sum; the surface type was already made
  // safe above.
  double sum = in.time + in.bankDeg + in.pitchDeg + in.headingDeg + in.gForce +
               in.verticalSpeedFpm + in.groundSpeedKnots + in.indicatedAirspeedKnots +
               in.trueAirspeedKnots + in.altitudeAboveGroundFeet + in.alphaDeg + in.latitudeDeg +
               in.longitudeDeg;
  for (int i = 0; i < 3; ++i) sum += in.worldVelocityFps[i] + in.aircraftWindKnots[i];
  for (int i = 0; i < kEffectEngineSlots; ++i) sum += in.engineRpm[i] + in.propRpm[i];
  // Any NaN or infinity makes the sum NaN or infinite (or NaN from inf - inf).
  return std::isfinite(sum);
}

AircraftProfile defaultAircraftProfile() { return profileFromTraits(defaultTraits()); }

AircraftProfile profileFromTraits(const AircraftTraits& t) {
  AircraftProfile p;
  p.engineType = static_cast<std::int32_t>(t.engineType);
  // Traits always give three gear points, and the fourth is cleared.
  p.gearCount = 3;
  const TraitWheel* wheels[3] = {&t.centreWheel, &t.leftWheels, &t.rightWheels};
  for (int i = 0; i < 3; ++i) p.gear[i] = {wheels[i]->x, wheels[i]->y, wheels[i]->z};
  p.gear[3] = {};
  p.cylinders = static_cast<int>(t.cylinders);
  p.propellerBlades = static_cast<int>(t.propellerBlades);
  p.gearReductionRatio = t.gearReductionRatio;
  p.maxWeightKg = t.maxGrossWeight;
  p.wingAreaM2 = t.wingArea;
  p.wingSpanM = t.wingSpan;
  return p;
}

namespace {

struct Geometry {
  double weightKg, areaM2, spanM, spacingM, trackM;
};

// The profile's sizes, each falling back to `fallback`'s where it is missing.
Geometry geometryOf(const AircraftProfile& p, const Geometry& fallback) {
  // Spacing is the nose's z distance from the mains' midpoint: a nose at z = 1.5 and mains at -0.5
  // give 2.0. Track is the x distance between the mains.
  Geometry g{positiveOr(p.maxWeightKg, fallback.weightKg), positiveOr(p.wingAreaM2, fallback.areaM2),
             positiveOr(p.wingSpanM, fallback.spanM), fallback.spacingM, fallback.trackM};
  if (p.gearCount >= 3) {
    g.spacingM = positiveOr(std::fabs(p.gear[0].z - 0.5 * (p.gear[1].z + p.gear[2].z)), g.spacingM);
    g.trackM = positiveOr(std::fabs(p.gear[2].x - p.gear[1].x), g.trackM);
  }
  return g;
}

// The default aircraft's sizes: every factor is 1 for it.
const Geometry& referenceGeometry() {
  // A function-local static, so the reference sizes are worked out once, on first use. The
  // fallback of 1 only counts where the default profile itself lacks a size.
  static const Geometry reference =
      geometryOf(defaultAircraftProfile(), Geometry{kReferenceWeightKg, 1, 1, 1, 1});
  return reference;
}

}  // namespace

AircraftFactors deriveFactors(const AircraftProfile& p) {
  const Geometry& ref = referenceGeometry();
  const Geometry g = geometryOf(p, ref);
  const double weight = g.weightKg, area = g.areaM2, span = g.spanM;
  const double spacing = g.spacingM, track = g.trackM;
  // Twice the reference weight gives weightRatio 0.5 and massFactor 0.5^0.25 ≈ 0.84, and the mass
  // factor also becomes the rattle, buffet and jolt gains.
  const double weightRatio = kReferenceWeightKg / weight;
  const double massFactor = std::pow(weightRatio, kMassExponent);
  // A ratio above 1 means a lighter-loaded wing than the reference, so the gust gain rises, up to
  // 3.
  const double wingLoadingRatio = (ref.weightKg / ref.areaM2) / (weight / area);
  AircraftFactors f;
  f.gearSpacingM = spacing;
  f.gearTrackM = track;
  f.massFactor = massFactor;
  f.frequencyScale = std::clamp(std::pow(weightRatio, kGroundFrequencyExponent),
                                kMinFrequencyScale, kMaxFrequencyScale);
  f.rattleFactor = massFactor;
  f.gustGain = factor(wingLoadingRatio);
  // Span and area act in opposite senses: double the span gives a roll factor of 0.5, while double
  // the area gives a size factor of √2.
  f.rollFactor = factor(ref.spanM / span);
  f.sizeFactor = factor(std::sqrt(area / ref.areaM2));
  f.buffetGain = massFactor;
  f.buffetFrequencyScale = std::clamp(std::sqrt(ref.spanM / span), kMinFrequencyScale,
                                      kMaxFrequencyScale);
  f.joltGain = massFactor;
  f.touchdownPitchLever = factor(spacing / ref.spacingM);
  f.touchdownRollLever = factor(track / ref.trackM);
  return f;
}

// Both helpers clamp the level first. A strength of 50 gives 1 and 100 gives 2; stiffness runs
// from 1/1.6 = 0.625 at 0 through 1 at 50 to 1.6 at 100; a hold of 50 gives 0.5.
EffectScales effectScales(const EffectLevels& levels) {
  const auto strength = [&](Effect e) { return clampEffectLevel(levels[e]) / 50.0; };
  const auto share = [&](Effect e) { return clampEffectLevel(levels[e]) / 100.0; };
  EffectScales s;
  s.inertia = strength(Effect::Inertia);
  s.stiffness = std::pow(1.6, (clampEffectLevel(levels[Effect::Stiffness]) - 50.0) / 50.0);
  s.touchdown = strength(Effect::Touchdown);
  s.groundRumble = strength(Effect::GroundRumble);
  s.turbulence = strength(Effect::Turbulence);
  s.stallBuffet = strength(Effect::StallBuffet);
  s.stallJolt = strength(Effect::StallJolt);
  s.horizonHold = share(Effect::HorizonHold);
  s.gazeHold = share(Effect::GazeHold);
  s.engineVibration = strength(Effect::EngineVibration);
  return s;
}

}  // namespace zelto::camera
