// The simulator's fixed-point world position and 32-bit angles, and Zelto's units.
//
// Simulator forms: latitude i64 = degrees * 111130.5555... * 2^32 (metres north, 2^-32 m);
// longitude i64 = degrees * 2^64 / 360 (a full turn of the 64-bit range); altitude i64 = metres
// * 2^32; angles u32 with 2^32 = one revolution. Zelto's angle unit is 1/65536 revolution.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/flat_earth.h"
#include "common/sim_layout.h"

namespace zelto {

inline constexpr double kAngleUnitsPerRevolution = 65536.0;
inline constexpr double kMetresPerLinearUnit = 1.0 / 256.0;

inline double latitudeDegFromSim(std::int64_t value) {
  return static_cast<double>(value) / (sim::kMetresPerDegreeLatitude * sim::kTwoPow32);
}
inline double longitudeDegFromSim(std::int64_t value) {
  return static_cast<double>(value) * 360.0 / sim::kTwoPow64;
}
inline double altitudeMetresFromSim(std::int64_t value) {
  return static_cast<double>(value) / sim::kTwoPow32;
}
// A 32-bit simulator angle in angle units, in [-32768, 32768).
inline double angleUnitsFromSim(std::uint32_t angle) {
  return std::fmod(angle / 65536.0 + 32768.0, 65536.0) - 32768.0;
}

// Rounds half up and saturates: NaN becomes 0, values beyond the i64 range its nearest end.
inline std::int64_t saturatingRoundToInt64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value == value)) return 0;
  const double r = std::floor(value + 0.5);
  if (r >= kLimit) return INT64_MAX;
  if (r < -kLimit) return INT64_MIN;
  return static_cast<std::int64_t>(r);
}

inline std::int64_t latitudeToSim(double latitudeDeg) {
  return saturatingRoundToInt64(latitudeDeg * sim::kMetresPerDegreeLatitude * sim::kTwoPow32);
}
inline std::int64_t altitudeToSim(double altitudeMetres) {
  return saturatingRoundToInt64(altitudeMetres * sim::kTwoPow32);
}
// The longitude is wrapped first; the top of the range (2^63 after rounding) is -180 degrees.
inline std::int64_t longitudeToSim(double longitudeDeg) {
  constexpr double kTwoPow63 = 9223372036854775808.0;
  if (!std::isfinite(longitudeDeg)) return 0;
  const double product = wrapLongitudeDeg(longitudeDeg) * (sim::kTwoPow64 / 360.0);
  if (product >= kTwoPow63) return INT64_MIN;
  return static_cast<std::int64_t>(product);
}
// Angle units to a 32-bit simulator angle, wrapped into one revolution. NaN becomes 0.
inline std::uint32_t angleUnitsToSim(double angleUnits) {
  if (!std::isfinite(angleUnits)) return 0;
  // Reduced before scaling, so that a huge angle cannot overflow to infinity (exact: 65536 = 2^16).
  double a = std::fmod(angleUnits, 65536.0) * 65536.0;
  if (a < 0) a += sim::kTwoPow32;
  if (a >= sim::kTwoPow32) a = 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(a));
}

}  // namespace zelto
