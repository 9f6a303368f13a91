// Self-checking records for the hand-over tests: every field is derived from one number, so a
// record assembled from two writes never passes its check.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/sim_fixed_point.h"
#include "common/view_block.h"
#include "common/view_block_module.h"

namespace zelto::testing {

inline PoseRecord poseNumbered(std::int64_t k) {
  PoseRecord p;
  std::memset(&p, 0, sizeof p);
  p.timestamp = k;
  const double d = static_cast<double>(k);
  for (int i = 0; i < 3; ++i) {
    p.position[i] = d + i;
    p.velocity[i] = d * 2 + i;
    p.angles[i] = d * 3 + i;
    p.angleRates[i] = d * 5 + i;
    p.origin[i] = d * 7 + i;
  }
  p.zoom = static_cast<float>(k % 4096);
  p.simZoom = static_cast<std::uint16_t>(k);
  p.flags = static_cast<std::uint16_t>(1 | ((k & 1) << 1));
  for (int j = 0; j < kOscillatorCount; ++j) {
    float* f = &p.oscillators[j].frequency;
    for (int w = 0; w < 14; ++w) f[w] = static_cast<float>((k * 31 + j * 14 + w) % 8191);
  }
  return p;
}

inline bool isWholePose(const PoseRecord& p) {
  const PoseRecord expected = poseNumbered(p.timestamp);
  return std::memcmp(&expected, &p, sizeof p) == 0;
}

// The aircraft as the simulator would hold it at counter value `t`.
inline SimAircraftState aircraftAt(std::int64_t t) {
  SimAircraftState s;
  s.latitude = t << 21;
  s.longitude = t << 23;
  s.altitude = t << 20;
  s.heading = static_cast<std::uint32_t>(t * 65536);
  s.pitch = static_cast<std::uint32_t>(t * 3 * 65536);
  return s;
}

// A sample read by the program agrees with the one the module published at its time stamp.
inline bool isWholeAircraftSample(double latitude, double longitude, double altitude, double heading,
                                  double pitch, std::int64_t t) {
  const SimAircraftState s = aircraftAt(t);
  // Through memory, so that x87 excess precision in the 32-bit build cannot tell them apart.
  const volatile double expected[5] = {latitudeDegFromSim(s.latitude), longitudeDegFromSim(s.longitude),
                                       altitudeMetresFromSim(s.altitude), angleUnitsFromSim(s.heading),
                                       angleUnitsFromSim(s.pitch)};
  return latitude == expected[0] && longitude == expected[1] && altitude == expected[2] &&
         heading == expected[3] && pitch == expected[4];
}

// Ring values: variable i at time t is t * 47 + i; variables 14 and 15 never resolve.
inline constexpr std::uint64_t kRingMask =
    ((std::uint64_t{1} << kVariableCount) - 1) & ~((std::uint64_t{1} << 14) | (std::uint64_t{1} << 15));

class NumberedSource : public VariableSource {
 public:
  std::uint64_t resolveVariables() override { return kRingMask; }
  double readVariable(int index) override { return static_cast<double>(now * 47 + index); }
  std::int64_t now = 0;
};

inline bool isWholeVariableSample(const VariableSample& s, std::uint64_t mask) {
  if (mask != kRingMask) return false;
  for (int i = 0; i < kVariableCount; ++i) {
    const double expected = (mask >> i) & 1 ? static_cast<double>(s.timestamp * 47 + i) : 0.0;
    if (s.values[i] != expected) return false;
  }
  return true;
}

}  // namespace zelto::testing
