// The air the stand-in's aircraft flies through: a steady wind and scripted gusts.
//
// Gusts are a sum of slow waves whose frequencies and phases come from a seed, a function of the
// flight's time alone: the same seed gives the same gusts whatever the frame rate, so two runs of
// a scenario feel the same air.
#pragma once

#include <array>
#include <cstdint>

#include "testbed/core/scene.h"

namespace zelto::testbed {

class AirMass {
 public:
  // The wind blows from `fromDeg` (true) at `knots`.
  void setWind(double fromDeg, double knots);
  // Gusts of `knots` (standard deviation along each horizontal axis, half that vertically), drawn
  // from `seed`; 0 knots: none.
  void setGusts(double knots, std::uint32_t seed);

  // The air's velocity at `seconds` of flight time, metres per second east, up and north.
  Vec3 windAt(double seconds) const;
  Vec3 steadyWind() const { return steady_; }

 private:
  static constexpr int kWaves = 8;
  struct Wave {
    double amplitude = 0;  // m/s
    double radiansPerSecond = 0;
    double phase = 0;
  };
  Vec3 steady_;
  std::array<std::array<Wave, kWaves>, 3> waves_{};  // east, up, north
};

}  // namespace zelto::testbed
