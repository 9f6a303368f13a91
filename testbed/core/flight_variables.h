// The simulator variables SIM1.DLL serves, worked out from the flight each frame, each in the
// unit of the variable table (common/sim_variables.h).
//
// Velocities and the load factor come from the flight's kinematics, the air data from its
// velocity through the air mass (steady wind and gusts): indicated airspeed is the forward part of
// it scaled by the standard atmosphere's density, the angle of attack and sideslip its direction
// in the aircraft's axes. Axes of "body" values and of the wind: x right, y up, z forward. The
// wind is the air's own velocity; the relative wind the aircraft's velocity through the air.
#pragma once

#include "common/view_block.h"
#include "testbed/core/flight_model.h"

namespace zelto::testbed {

inline constexpr double kDesignSpeedVs0Knots = 50;
inline constexpr double kDesignSpeedVs1Knots = 58;

void flightVariables(const FlightModel& flight, double (&values)[kVariableCount]);

}  // namespace zelto::testbed
