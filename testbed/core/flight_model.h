// The stand-in's scripted aircraft: kinematic, no forces. The scenario sets speed, climb rate,
// turn rate, pitch and bank; each step moves the aircraft along its heading over a flat earth.
//
// Units: knots, feet per minute, degrees per second, degrees, metres. Pitch is positive nose up
// and bank positive right wing down (the simulator's own forms, with the opposite signs, are
// made by sim_forms.h).
#pragma once

#include "common/flat_earth.h"

namespace zelto::testbed {

// Height of the aircraft's reference point above the ground while it stands on its wheels.
inline constexpr double kGearHeightMetres = 1.25;

struct FlightControls {
  double speedKnots = 0;
  double climbFpm = 0;
  double turnDegPerSecond = 0;
  double pitchDeg = 0;
  double bankDeg = 0;
};

struct AircraftState {
  GeoPosition position;
  double headingDeg = 0;  // true, [0, 360)
  double pitchDeg = 0;
  double bankDeg = 0;
  double verticalSpeedFpm = 0;  // as flown in the last step
  double groundSpeedKnots = 0;  // as flown in the last step
  bool onGround = false;
};

class FlightModel {
 public:
  explicit FlightModel(double groundElevationMetres) : groundMetres_(groundElevationMetres) {}

  // Puts the aircraft somewhere; at or below the gear height it stands on the ground.
  void place(const GeoPosition& position, double headingDeg);
  FlightControls& controls() { return controls_; }
  const FlightControls& controls() const { return controls_; }

  // On: the aircraft stands on its wheels (altitude held, no bank). Off: it flies on.
  void setOnGround(bool onGround);
  // Slew holds the aircraft where it is; the scenario may still place it.
  void setSlew(bool slew) { slew_ = slew; }
  bool slew() const { return slew_; }
  void setSurfaceType(int surface) { surfaceType_ = surface; }
  int surfaceType() const { return surfaceType_; }

  // Advances by `dtSeconds`; a negative or non-finite step does nothing. Descending to the
  // ground lands the aircraft.
  void step(double dtSeconds);

  const AircraftState& state() const { return state_; }
  double groundElevationMetres() const { return groundMetres_; }
  double heightAboveGroundMetres() const { return state_.position.altitudeMetres - groundMetres_; }

 private:
  double groundLevel() const { return groundMetres_ + kGearHeightMetres; }
  void applyAttitude();

  double groundMetres_;
  FlightControls controls_;
  AircraftState state_;
  bool slew_ = false;
  int surfaceType_ = 0;
};

// Wraps degrees into [0, 360).
double wrapHeadingDeg(double headingDeg);

}  // namespace zelto::testbed
