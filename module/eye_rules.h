// When the eye hook may replace the simulator's eye point and orientation with the pose's.
//
// The program computed its pose from the simulator's own eye offset and angles; the module only
// applies the pose while the simulator still agrees with it, so that a change made inside the
// simulator (the user moving the eye, a view reset) is never overridden by a stale pose.
// Linear values are in 1/256 m, angles in 1/65536 revolution.
#pragma once

#include <cstdint>

namespace zelto::module {

inline constexpr double kEyeMatchEpsilon = 1e-9;

// Each eye coordinate equals (offset + base) x scale within 1e-9.
bool eyeRecordMatchesView(const double eye[3], const std::int16_t offset[3],
                          const std::int16_t base[3], double scale);

// |difference| <= 1 + 0.1 x |rate|: the pose may lead the simulator by a tenth of a second.
bool withinRateTolerance(double difference, double rate);

// Each extrapolated position component agrees with the simulator's eye offset component.
bool positionAgreesWithEye(const double position[3], const double velocity[3],
                           const std::int16_t eyeOffset[3]);

// a - b wrapped into [-32768, 32768).
double wrappedAngleDifference(double a, double b);

// Extrapolated angles (heading, pitch, bank) agree with the view mode's stored angles:
// the heading by its wrapped difference, pitch and bank directly.
bool anglesAgreeWithView(const double angles[3], const double angleRates[3],
                         const std::int16_t stored[3]);

}  // namespace zelto::module
