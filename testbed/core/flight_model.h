// The stand-in's scripted aircraft: kinematic, no forces. The scenario sets speed, climb rate,
// turn rate, pitch (or the angle of attack) and bank; each step moves the aircraft along its
// heading over a flat earth. Speed and climb rate may change gradually, so that accelerations
// (a take-off roll, a pull-up, a stall break) are felt as the motion gives them; a touchdown
// compresses the gear over a short stroke instead of stopping the descent at once.
//
// Units: knots, feet per minute, degrees per second, degrees, metres. Pitch is positive nose up
// and bank positive right wing down (the simulator's own forms, with the opposite signs, are
// made by sim_forms.h).
#pragma once

#include <limits>

#include "common/flat_earth.h"
#include "testbed/core/air_mass.h"
#include "testbed/core/scene.h"

namespace zelto::testbed {

// Height of the aircraft's reference point above the ground while it stands on its wheels.
inline constexpr double kGearHeightMetres = 1.25;
// The gear takes up the sink rate evenly over this time after the wheels touch.
inline constexpr double kGearStrokeSeconds = 0.15;
inline constexpr double kGravity = 9.80665;

struct FlightControls {  // what the scenario asks for
  double speedKnots = 0;  // ground speed along the heading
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
  Vec3 velocity;      // m/s east, up and north, at the end of the last step
  Vec3 acceleration;  // m/s^2, the change of `velocity` over the last step
};

struct Engines {
  static constexpr int kSlots = 4;
  static constexpr double kStartRpm = 2400;
  // The simulator's engine types.
  static constexpr int kPiston = 0, kJet = 1, kNone = 2, kHelicopter = 3, kRocket = 4, kTurboprop = 5;
  int type = kPiston;
  int count = 1;
  double engineRpm[kSlots] = {kStartRpm, 0, 0, 0};
  double propRpm[kSlots] = {kStartRpm, 0, 0, 0};
  bool combustion[kSlots] = {true, false, false, false};

  // `engine` 1-4, or 0 for every one. A turning engine burns and a stopped one does not;
  // setCombustion may say otherwise afterwards (a windmilling propeller).
  void setRpm(int engine, double rpm, double propRpm);
  void setCombustion(int engine, bool on);
  // A newly loaded aircraft's engines: every one running at the start speed, the propeller
  // turning with it where there is one (none on a jet or rocket; type 2 has no engine running).
  void fit(int newType, int newCount);
};

enum class StallWarningMode { Auto, On, Off };
inline constexpr double kDefaultStallWarningAlphaDeg = 14;

class FlightModel {
 public:
  explicit FlightModel(double groundElevationMetres) : groundMetres_(groundElevationMetres) {}

  // Puts the aircraft somewhere; at or below the gear height it stands on the ground.
  void place(const GeoPosition& position, double headingDeg);
  // Direct writes take effect at once; speed and climb follow at the rate of the last ramp.
  FlightControls& controls() { return controls_; }
  const FlightControls& controls() const { return controls_; }

  // The speed or climb rate reaches `target` evenly over `seconds` (0: at once).
  void setSpeed(double knots, double seconds);
  void setClimb(double fpm, double seconds);
  // Pitch set directly, or following the flight path through the steady air so that the angle
  // of attack reaches `alphaDeg` evenly over `seconds` and holds it (gusts still change it).
  void setPitch(double pitchDeg);
  void holdAlpha(double alphaDeg, double seconds = 0);

  // On: the aircraft stands on its wheels (altitude held, no bank). Off: it flies on.
  void setOnGround(bool onGround);
  // The aircraft descends at `sinkMetresPerSecond` from where the wheels touch `seconds` later.
  void touchDownIn(double sinkMetresPerSecond, double seconds);
  // Slew holds the aircraft where it is; the scenario may still place it.
  void setSlew(bool slew) { slew_ = slew; }
  bool slew() const { return slew_; }
  void setSurfaceType(int surface) { surfaceType_ = surface; }
  int surfaceType() const { return surfaceType_; }

  AirMass& air() { return air_; }
  const AirMass& air() const { return air_; }
  Engines& engines() { return engines_; }
  const Engines& engines() const { return engines_; }
  // Auto: the warning sounds in the air from `alphaDeg` of angle of attack.
  void setStallWarning(StallWarningMode mode, double alphaDeg) {
    stallWarningMode_ = mode;
    stallWarningAlphaDeg_ = alphaDeg;
  }
  StallWarningMode stallWarningMode() const { return stallWarningMode_; }
  double stallWarningAlphaDeg() const { return stallWarningAlphaDeg_; }

  // Advances by `dtSeconds`; a negative or non-finite step does nothing. Descending to the
  // ground lands the aircraft.
  void step(double dtSeconds);

  const AircraftState& state() const { return state_; }
  double timeSeconds() const { return timeSeconds_; }
  double groundElevationMetres() const { return groundMetres_; }
  double heightAboveGroundMetres() const { return state_.position.altitudeMetres - groundMetres_; }
  // The aircraft's velocity through the air, m/s east, up and north.
  Vec3 airVelocity() const { return state_.velocity - air_.windAt(timeSeconds_); }

 private:
  double groundLevel() const { return groundMetres_ + kGearHeightMetres; }
  void applyAttitude();
  double flightPathDeg() const;
  void followTargets(double dtSeconds);
  void flyVertical(double dtSeconds, double climbBeforeFpm, GeoPosition& moved);
  void compressGear(double dtSeconds, GeoPosition& moved);
  double verticalMetresPerSecond() const;
  Vec3 velocityNow() const;

  double groundMetres_;
  FlightControls controls_;
  AircraftState state_;
  double speedKnots_ = 0;  // flown, following controls_.speedKnots
  double climbFpm_ = 0;    // flown, following controls_.climbFpm
  double speedRate_ = std::numeric_limits<double>::infinity();  // knots per second
  double climbRate_ = std::numeric_limits<double>::infinity();  // fpm per second
  bool holdingAlpha_ = false;
  double alphaHeldDeg_ = 0;
  double alphaTargetDeg_ = 0;
  double alphaRate_ = std::numeric_limits<double>::infinity();  // degrees per second
  double strokeSink_ = 0;     // m/s while the gear takes up a touchdown
  double strokeSeconds_ = -1; // time into the stroke; negative: none
  double timeSeconds_ = 0;
  bool slew_ = false;
  int surfaceType_ = 0;
  AirMass air_;
  Engines engines_;
  StallWarningMode stallWarningMode_ = StallWarningMode::Auto;
  double stallWarningAlphaDeg_ = kDefaultStallWarningAlphaDeg;
};

// Wraps degrees into [0, 360).
double wrapHeadingDeg(double headingDeg);

}  // namespace zelto::testbed
