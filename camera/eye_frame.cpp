/*
 * Builds the eye's orientation rows from angles in angle units, and recovers a horizontal right
 * axis from such rows. levelRightAxis checks each row's length, takes the bank out of the right
 * axis and normalises its horizontal part, giving (1, 0) when either check fails.
 */
#include "camera/eye_frame.h"

#include <cmath>

namespace zelto::camera {

namespace {

// 65536 units make a turn, so 16384 units give pi/2 radians.
constexpr double kRadiansPerUnit = 3.14159265358979323846 / 32768.0;
constexpr double kUnitLengthTolerance = 0.001;
constexpr double kMinimumHorizontalLength = 0.001;

struct Vec3 {
  double x, y, z;
};

// Bank about forward (positive left lifts the right axis), pitch about right (positive tips the
// forward axis down), heading about up (positive turns forward towards the right).
Vec3 orient(Vec3 v, double heading, double pitch, double bank) {
  // The vector is banked first and turned by heading last, which yields the axes of an eye turned
  // by heading, then pitched, then banked.
  const Vec3 banked{v.x * std::cos(bank) - v.y * std::sin(bank),
                    v.x * std::sin(bank) + v.y * std::cos(bank), v.z};
  const Vec3 pitched{banked.x, banked.y * std::cos(pitch) - banked.z * std::sin(pitch),
                     banked.y * std::sin(pitch) + banked.z * std::cos(pitch)};
  return {pitched.x * std::cos(heading) + pitched.z * std::sin(heading), pitched.y,
          -pitched.x * std::sin(heading) + pitched.z * std::cos(heading)};
}

double rowLength(const float (&row)[3]) {
  return std::sqrt(double(row[0]) * row[0] + double(row[1]) * row[1] + double(row[2]) * row[2]);
}

}  // namespace

EyeFrame frameFromAngles(double headingUnits, double pitchUnits, double bankUnits) {
  const double h = headingUnits * kRadiansPerUnit;
  const double p = pitchUnits * kRadiansPerUnit;
  const double b = bankUnits * kRadiansPerUnit;
  const Vec3 axes[3] = {orient({1, 0, 0}, h, p, b), orient({0, 1, 0}, h, p, b),
                        orient({0, 0, 1}, h, p, b)};
  EyeFrame frame;
  for (int i = 0; i < 3; ++i) {
    frame.rows[i][0] = static_cast<float>(axes[i].x);
    frame.rows[i][1] = static_cast<float>(axes[i].y);
    frame.rows[i][2] = static_cast<float>(axes[i].z);
  }
  return frame;
}

LevelAxis levelRightAxis(const EyeFrame& frame, double bankUnits) {
  constexpr LevelAxis kFallback{1.0, 0.0};
  for (const auto& row : frame.rows) {
    // Written so that NaN rows fail the test too.
    if (!(std::fabs(rowLength(row) - 1.0) <= kUnitLengthTolerance)) return kFallback;
  }
  const auto& right = frame.rows[0];
  const auto& up = frame.rows[1];
  const double theta = bankUnits * kRadiansPerUnit;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  // Rotating right against up by minus the bank: with a pure 45 degree bank (8192 units), right
  // (0.707, 0.707, 0) and up (-0.707, 0.707, 0) give x = 0.5 + 0.5 = 1 and z = 0.
  const double x = right[0] * c - up[0] * s;
  const double z = right[2] * c - up[2] * s;
  const double length = std::sqrt(x * x + z * z);
  // Negated so that a NaN length falls back too, and a near-zero length never reaches the
  // division.
  if (!(length >= kMinimumHorizontalLength)) return kFallback;
  return {x / length, z / length};
}

}  // namespace zelto::camera
