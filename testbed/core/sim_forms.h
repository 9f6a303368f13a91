// The aircraft's state in the simulator's own forms: fixed-point position and 32-bit angles
// (2^32 = one revolution; pitch positive nose down, bank positive left wing down).
#pragma once

#include <cstdint>

#include "common/flat_earth.h"
#include "testbed/core/flight_model.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {

std::uint32_t simAngleFromDegrees(double degrees);
double degreesFromSimAngle(std::uint32_t angle);  // in [-180, 180)
double radiansFromSimAngle(std::uint32_t angle);  // in [0, 2 pi)

SimPosition simPositionFromGeo(const GeoPosition& position);
GeoPosition geoFromSimPosition(const SimPosition& position);

// Heading as is; pitch and bank with the simulator's signs.
SimAttitude simAttitudeFromAircraft(const AircraftState& state);

}  // namespace zelto::testbed
