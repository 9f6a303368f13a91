#include "testbed/core/sim_forms.h"

#include "common/sim_fixed_point.h"

namespace zelto::testbed {
namespace {
constexpr double kUnitsPerDegree = kAngleUnitsPerRevolution / 360.0;
constexpr double kTwoPi = 6.283185307179586476925;
}  // namespace

std::uint32_t simAngleFromDegrees(double degrees) {
  return angleUnitsToSim(degrees * kUnitsPerDegree);
}

double degreesFromSimAngle(std::uint32_t angle) {
  return angleUnitsFromSim(angle) / kUnitsPerDegree;
}

double radiansFromSimAngle(std::uint32_t angle) {
  // The raw word is read unsigned, so 2^31 gives pi and results stay in [0, 2 pi).
  return static_cast<double>(angle) * (kTwoPi / sim::kTwoPow32);
}

SimPosition simPositionFromGeo(const GeoPosition& p) {
  return {latitudeToSim(p.latitudeDeg), longitudeToSim(p.longitudeDeg),
          altitudeToSim(p.altitudeMetres)};
}

GeoPosition geoFromSimPosition(const SimPosition& p) {
  return {latitudeDegFromSim(p.latitude), longitudeDegFromSim(p.longitude),
          altitudeMetresFromSim(p.altitude)};
}

SimAttitude simAttitudeFromAircraft(const AircraftState& state) {
  // Negation flips the signs: 5 degrees nose up becomes the simulator's -5, and nose down turns
  // positive.
  return {simAngleFromDegrees(-state.pitchDeg), simAngleFromDegrees(-state.bankDeg),
          simAngleFromDegrees(state.headingDeg)};
}

}  // namespace zelto::testbed
