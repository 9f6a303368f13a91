/*
 * Lays the effects' offsets (metres) and angles (degrees) on the rig's eye and remembers, field by
 * field, the 16-bit difference written minus rig. removeEffects subtracts those differences from
 * the eye before the rig reads it the next tick, but only while the same view address and mode
 * show. Offsets saturate at the 16-bit range, heading wraps modulo 2^16, pitch and bank clamp to a
 * quarter turn.
 */
#include "camera/effects_apply.h"

#include <algorithm>
#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kUnitsPerMetre = 256.0;
constexpr double kUnitsPerDegree = 65536.0 / 360.0;
constexpr double kMaxTilt = 16384.0;  // pitch and bank: a quarter turn

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
double roundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

std::int16_t saturated(double v) {
  return static_cast<std::int16_t>(std::clamp(roundHalfAway(v), -32768.0, 32767.0));
}

// fmod keeps the sign and the uint16 conversion takes the value modulo 2^16: 40000 gives -25536,
// -1 stays -1; a non-finite value gives 0.
std::int16_t wrapped(double v) {
  const double r = roundHalfAway(v);
  if (!std::isfinite(r)) return 0;
  const auto word = static_cast<std::uint16_t>(static_cast<std::int64_t>(std::fmod(r, 65536.0)));
  return static_cast<std::int16_t>(word);
}

std::int16_t tilted(double v) {
  return static_cast<std::int16_t>(std::clamp(roundHalfAway(v), -kMaxTilt, kMaxTilt));
}

std::int16_t* field(EyeState& e, int i) {
  std::int16_t* fields[6] = {&e.offsetX, &e.offsetY, &e.offsetZ, &e.heading, &e.pitch, &e.bank};
  return fields[i];
}

}  // namespace

EyeOutput applyEffects(const EyeOutput& rig, const EyeState& held, const EffectsOutput& fx,
                       std::uint32_t viewAddress, std::uint32_t viewMode, AppliedEffects& memory) {
  EyeOutput out = rig;
  EyeState& e = out.eye;
  const EyeState& r = rig.eye;
  e.offsetX = saturated(r.offsetX + fx.offset[0] * kUnitsPerMetre);
  e.offsetY = saturated(r.offsetY + fx.offset[1] * kUnitsPerMetre);
  e.offsetZ = saturated(r.offsetZ + fx.offset[2] * kUnitsPerMetre);
  e.heading = wrapped(r.heading + fx.angles[0] * kUnitsPerDegree);
  // Pitch and bank are subtracted because the effects count them the opposite way round from the
  // eye.
  e.pitch = tilted(r.pitch - fx.angles[1] * kUnitsPerDegree);
  e.bank = tilted(r.bank - fx.angles[2] * kUnitsPerDegree);
  // A flag is also set when the result differs from what the view holds, so effects alone cause a
  // write even if the rig did not move.
  out.positionChanged = rig.positionChanged || e.offsetX != held.offsetX ||
                        e.offsetY != held.offsetY || e.offsetZ != held.offsetZ;
  out.anglesChanged = rig.anglesChanged || e.heading != held.heading || e.pitch != held.pitch ||
                      e.bank != held.bank;
  memory.rig = r;
  bool differs = false;
  for (int i = 0; i < 6; ++i) {
    // The difference is taken in 16-bit modular arithmetic, so a heading across the wrap keeps a
    // small difference: rig 32760, written -32766 gives 10.
    memory.difference[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(*field(e, i)) -
                                                     static_cast<std::uint16_t>(*field(memory.rig, i)));
    differs = differs || memory.difference[i] != 0;
  }
  memory.viewAddress = viewAddress;
  memory.viewMode = viewMode;
  // applied stays true while isZero(fx) is false, even when rounding left every difference at 0.
  memory.applied = differs || !isZero(fx);
  return out;
}

RemoveResult removeEffects(AppliedEffects& memory, std::uint32_t viewAddress,
                           std::uint32_t viewMode, EyeState& eye) {
  if (!memory.applied) return RemoveResult::Nothing;
  // Another view or mode is showing: nothing is subtracted, the memory is dropped, and the caller
  // writes memory.rig back instead.
  if (viewAddress != memory.viewAddress || viewMode != memory.viewMode) {
    memory.applied = false;
    return RemoveResult::RestoreView;
  }
  // The saturated written value minus the difference gives back the rig's offset exactly when the
  // eye still holds what was written.
  for (int i = 0; i < 3; ++i) {
    *field(eye, i) = saturated(static_cast<double>(*field(eye, i)) - memory.difference[i]);
  }
  // Angles are taken back modulo 2^16, which undoes the heading's wrap.
  for (int i = 3; i < 6; ++i) {
    *field(eye, i) = static_cast<std::int16_t>(static_cast<std::uint16_t>(*field(eye, i)) -
                                               static_cast<std::uint16_t>(memory.difference[i]));
  }
  return RemoveResult::Subtracted;
}

}  // namespace zelto::camera
