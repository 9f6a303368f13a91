/*
 * Tolerance tests deciding whether the simulator's eye and view still match the pose: exact eye
 * reconstruction, then rate-scaled agreement of position and angles.
 */
#include "module/eye_rules.h"

#include <cmath>

namespace zelto::module {

bool eyeRecordMatchesView(const double eye[3], const std::int16_t offset[3],
                          const std::int16_t base[3], double scale) {
  for (int i = 0; i < 3; ++i) {
    const double expected = (double(offset[i]) + double(base[i])) * scale;
    // Written as a negated <= so that a NaN difference counts as a mismatch.
    if (!(std::fabs(eye[i] - expected) <= kEyeMatchEpsilon)) return false;
  }
  return true;
}

bool withinRateTolerance(double difference, double rate) {
  // At rate 20 the allowed difference is 1 + 2 = 3 units.
  return std::fabs(difference) <= 1.0 + 0.1 * std::fabs(rate);
}

bool positionAgreesWithEye(const double position[3], const double velocity[3],
                           const std::int16_t eyeOffset[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!withinRateTolerance(position[i] - eyeOffset[i], velocity[i])) return false;
  }
  return true;
}

double wrappedAngleDifference(double a, double b) {
  // a = 65530, b = 10 gives fmod(98288, 65536) = 32752, minus 32768 = -16: the short way across
  // zero.
  double d = std::fmod(a - b + 32768.0, 65536.0);
  // fmod keeps the dividend's sign, so a negative remainder is moved into [0, 65536).
  if (d < 0) d += 65536.0;
  return d - 32768.0;
}

bool anglesAgreeWithView(const double angles[3], const double angleRates[3],
                         const std::int16_t stored[3]) {
  return withinRateTolerance(wrappedAngleDifference(angles[0], stored[0]), angleRates[0]) &&
         withinRateTolerance(angles[1] - stored[1], angleRates[1]) &&
         withinRateTolerance(angles[2] - stored[2], angleRates[2]);
}

}  // namespace zelto::module
