#include "testbed/core/air_mass.h"

#include <cmath>

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// Gusts between these frequencies: slower ones read as a change of the wind, faster ones are
// the aircraft's own shaking.
constexpr double kSlowestGustHz = 0.15;
constexpr double kFastestGustHz = 2.5;
constexpr double kVerticalGustShare = 0.5;

// 32-bit xorshift; never 0.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : x_(seed * 2654435761u ^ 0x6A09E667u) {
    if (x_ == 0) x_ = 1;
  }
  double unit() {  // [0, 1)
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_ / 4294967296.0;
  }

 private:
  std::uint32_t x_;
};

}  // namespace

void AirMass::setWind(double fromDeg, double knots) {
  const double to = (fromDeg + 180.0) * kPi / 180.0;  // the air moves away from where it comes from
  const double speed = knots * kMetresPerSecondPerKnot;
  steady_ = {speed * std::sin(to), 0, speed * std::cos(to)};
}

void AirMass::setGusts(double knots, std::uint32_t seed) {
  Draws draws(seed);
  // Equal waves of amplitude a have a standard deviation of a x sqrt(kWaves / 2).
  const double amplitude = knots * kMetresPerSecondPerKnot * std::sqrt(2.0 / kWaves);
  for (int axis = 0; axis < 3; ++axis) {
    for (Wave& w : waves_[axis]) {
      const double hz = kSlowestGustHz * std::pow(kFastestGustHz / kSlowestGustHz, draws.unit());
      w.radiansPerSecond = 2 * kPi * hz;
      w.phase = 2 * kPi * draws.unit();
      w.amplitude = axis == 1 ? amplitude * kVerticalGustShare : amplitude;
    }
  }
}

Vec3 AirMass::windAt(double seconds) const {
  double gust[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    for (const Wave& w : waves_[axis]) gust[axis] += w.amplitude * std::sin(w.radiansPerSecond * seconds + w.phase);
  }
  return steady_ + Vec3{gust[0], gust[1], gust[2]};
}

}  // namespace zelto::testbed
