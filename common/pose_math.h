// The module's use of a pose record: its age, the extrapolation to the moment of use, the shake
// of its oscillators and, in the tower view, the world position it names.
//
// Counter values are passed in with the seconds per counter tick; nothing here reads a clock.
#pragma once

#include <cstdint>

#include "common/flat_earth.h"
#include "common/view_block.h"

namespace zelto {

inline constexpr double kPoseFreshSeconds = 0.25;        // older poses are ignored
inline constexpr double kMaxExtrapolationSeconds = 0.1;  // dt is clamped to [0, this]
inline constexpr double kQuarterTurnUnits = 16384.0;     // pitch and bank limit, angle units

// Seconds from counter value `thenCounter` to `nowCounter` (negative when `thenCounter` is later).
double counterAgeSeconds(std::int64_t nowCounter, std::int64_t thenCounter, double secondsPerTick);

inline bool isPoseFresh(double ageSeconds) { return ageSeconds <= kPoseFreshSeconds; }

// The extrapolation step for a pose of this age: clamped to [0, 0.1] s.
double extrapolationSeconds(double ageSeconds);

// Angle units wrapped into [-32768, 32768); pitch and bank clamped to a quarter turn.
double wrapAngleUnits(double angleUnits);
double clampQuarterTurn(double angleUnits);

// A pose carried forward to the moment of use. Axes as in PoseRecord: position [0] east or
// right, [1] up, [2] north or forward; angles [0] heading (not wrapped), [1] pitch, [2] bank
// (both clamped to a quarter turn).
struct ExtrapolatedPose {
  double positionUnits[3];  // linear units (1/256 m)
  double angleUnits[3];

  double positionMetres(int axis) const { return positionUnits[axis] * (1.0 / 256.0); }
};

ExtrapolatedPose extrapolatePose(const PoseRecord& pose, double ageSeconds);

// An oscillator counts when 0 < frequency <= 1000 Hz, its phase is finite, every offset component
// is within 10 linear units and every angle component within 550 angle units.
bool isOscillatorValid(const Oscillator& oscillator);

// The sum of the valid oscillators, evaluated at t = `ageSeconds` (not clamped).
struct Shake {
  double offsetUnits[3] = {0, 0, 0};  // linear units
  double angleUnits[3] = {0, 0, 0};   // heading, pitch, bank
};

Shake evaluateShake(const Oscillator (&oscillators)[kOscillatorCount], double ageSeconds);

// The tower view's camera position: `origin` moved by the pose's east, up and north metres.
GeoPosition towerWorldPosition(const PoseRecord& pose, const ExtrapolatedPose& now);

}  // namespace zelto
