/*
 * Pure functions over pose records: counter ages in seconds, the extrapolation step clamped from
 * that age, angle wrapping and clamping, the carried-forward pose, the summed oscillator shake and
 * the tower view's world position. extrapolatePose builds on extrapolationSeconds and
 * clampQuarterTurn. evaluateShake filters each oscillator through isOscillatorValid.
 * towerWorldPosition hands an extrapolated pose's metres to offsetGeoPosition.
 */
#include "common/pose_math.h"

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr float kMaxOscillatorHz = 1000.0f;
constexpr float kMaxOffsetUnits = 10.0f;
constexpr float kMaxAngleUnits = 550.0f;

bool componentsWithin(const float (&values)[3], float limit) {
  for (float v : values) {
    if (!(std::fabs(v) <= limit)) return false;  // NaN fails too
  }
  return true;
}

}  // namespace

double counterAgeSeconds(std::int64_t nowCounter, std::int64_t thenCounter, double secondsPerTick) {
  // Difference in 64-bit integers first: the counters themselves are far beyond a double's
  // integer precision after weeks of uptime on fast counters.
  const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(nowCounter) -
                                               static_cast<std::uint64_t>(thenCounter));
  // The unsigned subtraction wraps instead of overflowing, and the cast back gives the signed tick
  // count: now 5 and then 8 give -3 ticks.
  return static_cast<double>(ticks) * secondsPerTick;
}

double extrapolationSeconds(double ageSeconds) {
  // Negative ages and NaN both fail this test and give 0; an age of 0.3 s gives 0.1 s.
  if (!(ageSeconds > 0)) return 0;
  return std::min(ageSeconds, kMaxExtrapolationSeconds);
}

double wrapAngleUnits(double angleUnits) {
  // The half-turn shift maps the fmod range onto [-32768, 32768): 40000 becomes 72768 mod 65536 =
  // 7232, minus 32768 = -25536.
  double r = std::fmod(angleUnits + 32768.0, 65536.0);
  if (r < 0) r += 65536.0;
  // Adding 65536 to a tiny negative remainder can round to exactly 65536.
  if (r >= 65536.0) r -= 65536.0;
  return r - 32768.0;
}

double clampQuarterTurn(double angleUnits) {
  return std::clamp(angleUnits, -kQuarterTurnUnits, kQuarterTurnUnits);
}

ExtrapolatedPose extrapolatePose(const PoseRecord& pose, double ageSeconds) {
  const double dt = extrapolationSeconds(ageSeconds);
  ExtrapolatedPose now;
  for (int i = 0; i < 3; ++i) {
    now.positionUnits[i] = pose.position[i] + dt * pose.velocity[i];
    now.angleUnits[i] = pose.angles[i] + dt * pose.angleRates[i];
  }
  // Heading is left unwrapped; only pitch and bank are limited.
  now.angleUnits[1] = clampQuarterTurn(now.angleUnits[1]);
  now.angleUnits[2] = clampQuarterTurn(now.angleUnits[2]);
  return now;
}

bool isOscillatorValid(const Oscillator& o) {
  return o.frequency > 0.0f && o.frequency <= kMaxOscillatorHz && std::isfinite(o.phase) &&
         componentsWithin(o.sinOffset, kMaxOffsetUnits) &&
         componentsWithin(o.cosOffset, kMaxOffsetUnits) &&
         componentsWithin(o.sinAngles, kMaxAngleUnits) &&
         componentsWithin(o.cosAngles, kMaxAngleUnits);
}

Shake evaluateShake(const Oscillator (&oscillators)[kOscillatorCount], double ageSeconds) {
  Shake shake;
  for (const Oscillator& o : oscillators) {
    // An invalid oscillator is skipped on its own, and the rest still add up.
    if (!isOscillatorValid(o)) continue;
    // Uses the unclamped age, so the shake keeps changing with age while the pose's own step stops
    // at 0.1 s.
    const double argument = kTwoPi * o.frequency * ageSeconds + o.phase;
    const double s = std::sin(argument);
    const double c = std::cos(argument);
    for (int i = 0; i < 3; ++i) {
      shake.offsetUnits[i] += o.sinOffset[i] * s + o.cosOffset[i] * c;
      shake.angleUnits[i] += o.sinAngles[i] * s + o.cosAngles[i] * c;
    }
  }
  return shake;
}

GeoPosition towerWorldPosition(const PoseRecord& pose, const ExtrapolatedPose& now) {
  // The record's origin holds latitude, longitude and altitude in the order GeoPosition takes
  // them.
  const GeoPosition origin{pose.origin[0], pose.origin[1], pose.origin[2]};
  return offsetGeoPosition(origin, now.positionMetres(0), now.positionMetres(1),
                           now.positionMetres(2));
}

}  // namespace zelto
