/*
 * Fills the simulator's variable array from a FlightModel. The whole array is zeroed first. The
 * aircraft's axes are built from its attitude in simulator form, and the velocity, wind and air
 * velocity are projected onto them. Each value is written in the table's unit, and engineVariables
 * adds the engine slots. Anything not written reads 0.
 */
#include "testbed/core/flight_variables.h"

#include <algorithm>
#include <cmath>

#include "common/sim_variables.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/sim_forms.h"

namespace zelto::testbed {
namespace {

constexpr double kFeetPerMetre = 1 / 0.3048;
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

Vec3 inBody(const Axes& axes, Vec3 world) {
  // Dot products with the unit axes give body components: x right, y up, z forward.
  return {dot(world, axes.right), dot(world, axes.up), dot(world, axes.forward)};
}

// The standard atmosphere's density over sea level's, below the tropopause.
double densityRatio(double altitudeMetres) {
  // The clamp keeps pow from receiving a negative base at very high altitude; the result is then
  // 0.
  return std::pow(std::max(1 - 2.25577e-5 * altitudeMetres, 0.0), 4.2559);
}

bool stallWarningSounds(const FlightModel& flight, double alphaDeg) {
  // On and Off override; Auto sounds only in the air at or above the threshold.
  switch (flight.stallWarningMode()) {
    case StallWarningMode::On: return true;
    case StallWarningMode::Off: return false;
    case StallWarningMode::Auto: break;
  }
  return !flight.state().onGround && alphaDeg >= flight.stallWarningAlphaDeg();
}

// Writes three consecutive entries, so the table must keep each X, Y and Z variable adjacent.
void put(double (&values)[kVariableCount], int first, Vec3 v, double scale) {
  values[first] = v.x * scale;
  values[first + 1] = v.y * scale;
  values[first + 2] = v.z * scale;
}

void engineVariables(const Engines& e, double (&values)[kVariableCount]) {
  values[kVarEngineType] = e.type;
  values[kVarNumberOfEngines] = e.count;
  for (int i = 0; i < Engines::kSlots; ++i) {
    // With a count of 0 every slot reads 0, even the RPM that Engines::fit sets in unfitted slots.
    const bool fitted = i < e.count;  // an engine the aircraft does not have reads 0
    values[kVarEngine1Rpm + i] = fitted ? e.engineRpm[i] : 0;
    values[kVarProp1Rpm + i] = fitted ? e.propRpm[i] : 0;
    values[kVarEngine1Combustion + i] = fitted && e.combustion[i] ? 1 : 0;
  }
}

}  // namespace

void flightVariables(const FlightModel& flight, double (&values)[kVariableCount]) {
  std::fill(std::begin(values), std::end(values), 0.0);
  const AircraftState& s = flight.state();
  // The axes come from the attitude converted to the simulator's form, the same conversion
  // camera_math takes.
  const Axes axes = axesFromSimAttitude(simAttitudeFromAircraft(s));
  const Vec3 wind = flight.air().windAt(flight.timeSeconds());
  const Vec3 air = inBody(axes, flight.airVelocity());
  // Positive when the air velocity points below the nose. Example: forward 50 m/s and up -5 m/s
  // give about 5.7 degrees.
  const double alphaDeg = std::atan2(-air.y, air.z) * kRadToDeg;

  values[kVarBankDegrees] = -s.bankDeg;  // the simulator's signs: left wing down, nose down
  values[kVarPitchDegrees] = -s.pitchDeg;
  values[kVarHeadingTrue] = s.headingDeg;
  put(values, kVarVelocityBodyX, inBody(axes, s.velocity), kFeetPerMetre);
  put(values, kVarVelocityWorldX, s.velocity, kFeetPerMetre);
  // The load factor: what the occupants feel along the aircraft's up axis, in g.
  values[kVarGForce] = dot(s.acceleration + Vec3{0, kGravity, 0}, axes.up) / kGravity;
  // Metres per second times 60 and the feet conversion gives feet per minute.
  values[kVarVerticalSpeed] = s.velocity.y * kFeetPerMetre * 60;
  values[kVarOnGround] = s.onGround ? 1 : 0;
  values[kVarAltAboveGround] = flight.heightAboveGroundMetres() * kFeetPerMetre;
  // Horizontal components only; the climb rate is not included.
  values[kVarGroundVelocity] = std::hypot(s.velocity.x, s.velocity.z) * kKnotsPerMetrePerSecond;
  values[kVarSurfaceType] = flight.surfaceType();
  // Only the forward component counts, so air from behind reads 0. It is scaled by the square root
  // of the density ratio.
  values[kVarAirspeedIndicated] =
      std::max(air.z, 0.0) * std::sqrt(densityRatio(s.position.altitudeMetres)) * kKnotsPerMetrePerSecond;
  values[kVarAirspeedTrue] = std::sqrt(dot(air, air)) * kKnotsPerMetrePerSecond;
  values[kVarIncidenceAlpha] = alphaDeg;
  // Positive when the air velocity has a component to the right.
  values[kVarIncidenceBeta] = std::atan2(air.x, air.z) * kRadToDeg;
  values[kVarStallWarning] = stallWarningSounds(flight, alphaDeg) ? 1 : 0;
  values[kVarDesignSpeedVs0] = kDesignSpeedVs0Knots;
  values[kVarDesignSpeedVs1] = kDesignSpeedVs1Knots;
  // The wind in body axes is in knots, while the relative wind below is in feet per second.
  put(values, kVarAircraftWindX, inBody(axes, wind), kKnotsPerMetrePerSecond);
  values[kVarAmbientWindVelocity] = std::hypot(wind.x, wind.z) * kKnotsPerMetrePerSecond;
  put(values, kVarRelativeWindBodyX, air, kFeetPerMetre);
  values[kVarLatitude] = s.position.latitudeDeg;
  values[kVarLongitude] = s.position.longitudeDeg;
  engineVariables(flight.engines(), values);
  values[kVarSlewActive] = flight.slew() ? 1 : 0;
}

}  // namespace zelto::testbed
