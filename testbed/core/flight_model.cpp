/*
 * Flies a kinematic aircraft from scenario targets. Setters write targets into controls_ and ramp
 * rates into the rate fields. step follows those targets, turns, and moves along the heading over
 * the flat earth. It then climbs or descends in flyVertical, or runs the gear stroke in
 * compressGear, and finally derives velocity, acceleration and attitude. Ground contact is shared
 * by state_.onGround, strokeSeconds_ and strokeSink_: flyVertical starts a stroke at touchdown,
 * compressGear runs it to its end, and setOnGround cancels it. applyAttitude runs after each
 * change that can move pitch or bank.
 */
#include "testbed/core/flight_model.h"

#include <algorithm>
#include <cmath>

namespace zelto::testbed {
namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kMetresPerSecondPerFpm = 0.3048 / 60.0;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kMaxLatitudeDeg = 89.9;  // the flat earth has no poles to fly over

// `value` moved towards `target` by at most `rate` x `dt`.
double approach(double value, double target, double rate, double dt) {
  // An infinite rate gives an infinite or NaN step, and the negated comparison sends both straight
  // to the target. Example: value 100, target 120, rate 10, dt 0.5 gives a step of 5 and a result
  // of 105.
  const double most = rate * dt;
  if (!(most < std::abs(target - value))) return target;
  return value + (target > value ? most : -most);
}

double rampRate(double from, double to, double seconds) {
  // Example: 0 to 120 knots over 30 s gives 4 knots per second. A non-positive duration gives
  // infinity, which approach treats as reaching the target at once.
  return seconds > 0 ? std::abs(to - from) / seconds : std::numeric_limits<double>::infinity();
}

}  // namespace

double wrapHeadingDeg(double headingDeg) {
  // fmod keeps the dividend's sign, so -30 gives -30 and then 330. A tiny negative value plus 360
  // can round to exactly 360, hence the last check.
  double r = std::fmod(headingDeg, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

void Engines::setRpm(int engine, double rpm, double prop) {
  for (int i = 0; i < kSlots; ++i) {
    // Engine 0 selects every slot; any other value selects only slot engine-1, and one outside 1-4
    // selects none.
    if (engine != 0 && engine != i + 1) continue;
    engineRpm[i] = rpm;
    propRpm[i] = prop;
    combustion[i] = rpm > 0;
  }
}

void Engines::setCombustion(int engine, bool on) {
  for (int i = 0; i < kSlots; ++i) {
    if (engine == 0 || engine == i + 1) combustion[i] = on;
  }
}

void Engines::fit(int newType, int newCount) {
  type = newType;
  count = newCount;
  // All four slots are set whatever the count. Type kNone leaves them all stopped, and a jet or
  // rocket turns with no propeller.
  const bool runs = type != kNone;
  const bool propeller = type == kPiston || type == kHelicopter || type == kTurboprop;
  for (int i = 0; i < kSlots; ++i) {
    engineRpm[i] = runs ? kStartRpm : 0;
    propRpm[i] = propeller ? engineRpm[i] : 0;
    combustion[i] = runs;
  }
}

void FlightModel::place(const GeoPosition& position, double headingDeg) {
  state_.position = position;
  // The ground test below uses the altitude as given. setOnGround then snaps it to the gear height
  // and cancels any stroke. Only the reported motion is zeroed: the flown speed, the climb and the
  // controls are kept.
  state_.position.longitudeDeg = wrapLongitudeDeg(position.longitudeDeg);
  state_.position.latitudeDeg = std::clamp(position.latitudeDeg, -kMaxLatitudeDeg, kMaxLatitudeDeg);
  state_.headingDeg = wrapHeadingDeg(headingDeg);
  setOnGround(position.altitudeMetres <= groundLevel());
  state_.verticalSpeedFpm = 0;
  state_.groundSpeedKnots = 0;
  state_.velocity = {};
  state_.acceleration = {};
}

void FlightModel::setSpeed(double knots, double seconds) {
  // The rate runs from the speed being flown, not from the last target, so a new ramp started
  // mid-ramp still takes `seconds` from here.
  speedRate_ = rampRate(speedKnots_, knots, seconds);
  controls_.speedKnots = knots;
}

void FlightModel::setClimb(double fpm, double seconds) {
  climbRate_ = rampRate(climbFpm_, fpm, seconds);
  controls_.climbFpm = fpm;
}

void FlightModel::setPitch(double pitchDeg) {
  holdingAlpha_ = false;
  controls_.pitchDeg = pitchDeg;
  applyAttitude();
}

void FlightModel::holdAlpha(double alphaDeg, double seconds) {
  // A repeated hold keeps the alpha already held and ramps on from it.
  if (!holdingAlpha_) alphaHeldDeg_ = state_.pitchDeg - flightPathDeg();  // from where the nose is
  holdingAlpha_ = true;
  alphaTargetDeg_ = alphaDeg;
  alphaRate_ = rampRate(alphaHeldDeg_, alphaDeg, seconds);
  if (seconds <= 0) alphaHeldDeg_ = alphaDeg;
  applyAttitude();
}

void FlightModel::setOnGround(bool onGround) {
  state_.onGround = onGround;
  // Any direct change of ground contact ends a stroke in progress.
  strokeSeconds_ = -1;
  if (onGround) state_.position.altitudeMetres = groundLevel();
  applyAttitude();
}

void FlightModel::touchDownIn(double sinkMetresPerSecond, double seconds) {
  const double sink = std::max(sinkMetresPerSecond, 0.0);
  setOnGround(false);
  // Both the flown climb and the target climb become the sink rate, with no ramp. Example: 2 m/s
  // gives about -393.7 fpm.
  climbFpm_ = controls_.climbFpm = -sink / kMetresPerSecondPerFpm;
  // Example: sink 2 and seconds 3 start the aircraft 2 × (0.075 + 3) = 6.15 m above the gear
  // height. Descending at 2 m/s, it reaches flyVertical's contact height after 3 s.
  climbRate_ = std::numeric_limits<double>::infinity();
  // The wheels touch half a stroke above the standing height.
  state_.position.altitudeMetres = groundLevel() + sink * (kGearStrokeSeconds / 2 + std::max(seconds, 0.0));
}

// The climb angle through the steady air, in the plane of the heading: with the wings level the
// angle of attack is the pitch above it, whatever the sideslip.
double FlightModel::flightPathDeg() const {
  // Only the steady wind is removed, so gusts do not move a held pitch.
  const Vec3 air = state_.velocity - air_.steadyWind();
  const double headingRad = state_.headingDeg * kDegToRad;
  // The air velocity's component along the heading, with x east and z north.
  const double along = air.x * std::sin(headingRad) + air.z * std::cos(headingRad);
  return std::atan2(air.y, along) / kDegToRad;
}

void FlightModel::applyAttitude() {
  if (!holdingAlpha_) {
    state_.pitchDeg = controls_.pitchDeg;
  } else if (!state_.onGround) {  // on the wheels the pitch stays where the flight left it
    state_.pitchDeg = flightPathDeg() + alphaHeldDeg_;
  }
  state_.bankDeg = state_.onGround ? 0.0 : controls_.bankDeg;
}

double FlightModel::verticalMetresPerSecond() const {
  if (!state_.onGround) return climbFpm_ * kMetresPerSecondPerFpm;
  if (strokeSeconds_ < 0) return 0;
  // During the stroke the descent slows linearly to 0. With a sink of 2 it is -1 m/s at 0.075 s.
  return -strokeSink_ * (1 - strokeSeconds_ / kGearStrokeSeconds);
}

Vec3 FlightModel::velocityNow() const {
  const double speed = speedKnots_ * kMetresPerSecondPerKnot;
  const double headingRad = state_.headingDeg * kDegToRad;
  return {speed * std::sin(headingRad), verticalMetresPerSecond(), speed * std::cos(headingRad)};
}

void FlightModel::followTargets(double dt) {
  speedKnots_ = approach(speedKnots_, controls_.speedKnots, speedRate_, dt);
  climbFpm_ = approach(climbFpm_, controls_.climbFpm, climbRate_, dt);
  alphaHeldDeg_ = approach(alphaHeldDeg_, alphaTargetDeg_, alphaRate_, dt);
}

void FlightModel::step(double dtSeconds) {
  // A rejected step does not advance the time either.
  if (!std::isfinite(dtSeconds) || dtSeconds < 0) return;
  timeSeconds_ += dtSeconds;
  // Slew advances the time but keeps the position and reports no motion.
  if (slew_) {
    state_.groundSpeedKnots = 0;
    state_.verticalSpeedFpm = 0;
    state_.velocity = state_.acceleration = {};
    applyAttitude();
    return;
  }
  // With dt 0 only targets with an infinite rate are reached, so a step change does not show up as
  // acceleration while a ramp still does.
  followTargets(0);  // what the scenario changed at once is no acceleration
  const Vec3 before = velocityNow();
  const double speedBefore = speedKnots_, climbBefore = climbFpm_;
  followTargets(dtSeconds);
  state_.headingDeg = wrapHeadingDeg(state_.headingDeg + controls_.turnDegPerSecond * dtSeconds);
  // The average of the speeds at the start and end of the step, applied along the heading after
  // this step's turn.
  const double distance = (speedBefore + speedKnots_) / 2 * kMetresPerSecondPerKnot * dtSeconds;
  const double headingRad = state_.headingDeg * kDegToRad;
  GeoPosition moved = offsetGeoPosition(state_.position, distance * std::sin(headingRad), 0,
                                        distance * std::cos(headingRad));
  moved.latitudeDeg = std::clamp(moved.latitudeDeg, -kMaxLatitudeDeg, kMaxLatitudeDeg);
  if (state_.onGround) {
    compressGear(dtSeconds, moved);
  } else {
    flyVertical(dtSeconds, climbBefore, moved);
  }
  state_.position = moved;
  state_.velocity = velocityNow();
  // With dt 0 the acceleration keeps its value from the previous step.
  if (dtSeconds > 0) state_.acceleration = (state_.velocity - before) * (1 / dtSeconds);
  state_.groundSpeedKnots = speedKnots_;
  // On the ground during a stroke this reports the gear's sink from verticalMetresPerSecond.
  state_.verticalSpeedFpm = state_.velocity.y / kMetresPerSecondPerFpm;
  applyAttitude();
}

// In the air: climbs or descends; the wheels touch where the gear's stroke will end at the
// standing height.
void FlightModel::flyVertical(double dt, double climbBeforeFpm, GeoPosition& moved) {
  // Altitude changes by the average of the climb rates at the start and end of the step.
  const double v0 = climbBeforeFpm * kMetresPerSecondPerFpm, v1 = climbFpm_ * kMetresPerSecondPerFpm;
  const double start = moved.altitudeMetres;
  moved.altitudeMetres = start + (v0 + v1) / 2 * dt;
  const double sink = std::max(-v1, 0.0);
  // Contact is half a stroke above the gear height, because compressGear's linearly slowing sink
  // covers sink × stroke / 2 before it stops. Example: sink 2 gives 0.15 m.
  const double contact = groundLevel() + sink * kGearStrokeSeconds / 2;
  if (moved.altitudeMetres > contact) return;
  state_.onGround = true;
  // Reaching the ground while level or climbing lands the aircraft at once, with no stroke.
  if (sink <= 0) {
    moved.altitudeMetres = groundLevel();
    return;
  }
  strokeSink_ = sink;
  strokeSeconds_ = 0;
  moved.altitudeMetres = contact;
  // The step's time left after contact goes to the gear. Example: start 1 m above contact, sink 5
  // and dt 0.5 give 0.2 s to contact, so the gear gets 0.3 s; the clamp bounds this to [0, dt].
  compressGear(dt - std::clamp((start - contact) / sink, 0.0, dt), moved);
}

// On the ground: the gear takes up what is left of the touchdown's sink rate.
void FlightModel::compressGear(double dt, GeoPosition& moved) {
  if (strokeSeconds_ < 0) return;
  // Time into the stroke, capped at its length.
  const double t = std::min(strokeSeconds_ + dt, kGearStrokeSeconds);
  const double s = strokeSink_;
  // The integral of a sink falling linearly from s to 0, measured down from the contact height. At
  // t equal to the stroke length it removes s × stroke / 2, which lands exactly on the gear
  // height.
  moved.altitudeMetres = groundLevel() + s * kGearStrokeSeconds / 2 - s * (t - t * t / (2 * kGearStrokeSeconds));
  strokeSeconds_ = t;
  // The end of the stroke snaps to the gear height and clears the stroke, so later ground steps
  // keep the altitude.
  if (t >= kGearStrokeSeconds) {
    moved.altitudeMetres = groundLevel();
    strokeSeconds_ = -1;
  }
}

}  // namespace zelto::testbed
