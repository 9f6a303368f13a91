#include "testbed/core/flight_model.h"

#include <algorithm>
#include <cmath>

namespace zelto::testbed {
namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kMetresPerSecondPerFpm = 0.3048 / 60.0;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kMaxLatitudeDeg = 89.9;  // the flat earth has no poles to fly over

}  // namespace

double wrapHeadingDeg(double headingDeg) {
  double r = std::fmod(headingDeg, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

void FlightModel::place(const GeoPosition& position, double headingDeg) {
  state_.position = position;
  state_.position.longitudeDeg = wrapLongitudeDeg(position.longitudeDeg);
  state_.position.latitudeDeg = std::clamp(position.latitudeDeg, -kMaxLatitudeDeg, kMaxLatitudeDeg);
  state_.headingDeg = wrapHeadingDeg(headingDeg);
  setOnGround(position.altitudeMetres <= groundLevel());
  state_.verticalSpeedFpm = 0;
  state_.groundSpeedKnots = 0;
}

void FlightModel::setOnGround(bool onGround) {
  state_.onGround = onGround;
  if (onGround) state_.position.altitudeMetres = groundLevel();
  applyAttitude();
}

void FlightModel::applyAttitude() {
  state_.pitchDeg = controls_.pitchDeg;
  state_.bankDeg = state_.onGround ? 0.0 : controls_.bankDeg;
}

void FlightModel::step(double dtSeconds) {
  if (!std::isfinite(dtSeconds) || dtSeconds < 0) return;
  applyAttitude();
  if (slew_) {
    state_.groundSpeedKnots = 0;
    state_.verticalSpeedFpm = 0;
    return;
  }
  state_.headingDeg = wrapHeadingDeg(state_.headingDeg + controls_.turnDegPerSecond * dtSeconds);
  const double distance = controls_.speedKnots * kMetresPerSecondPerKnot * dtSeconds;
  const double headingRad = state_.headingDeg * kDegToRad;
  GeoPosition moved = offsetGeoPosition(state_.position, distance * std::sin(headingRad), 0,
                                        distance * std::cos(headingRad));
  moved.latitudeDeg = std::clamp(moved.latitudeDeg, -kMaxLatitudeDeg, kMaxLatitudeDeg);
  state_.groundSpeedKnots = controls_.speedKnots;
  state_.verticalSpeedFpm = 0;
  if (!state_.onGround) {
    const double before = moved.altitudeMetres;
    moved.altitudeMetres += controls_.climbFpm * kMetresPerSecondPerFpm * dtSeconds;
    if (moved.altitudeMetres <= groundLevel()) {
      moved.altitudeMetres = groundLevel();
      state_.onGround = true;
      applyAttitude();
    }
    if (dtSeconds > 0) {
      state_.verticalSpeedFpm = (moved.altitudeMetres - before) / kMetresPerSecondPerFpm / dtSeconds;
    }
  }
  state_.position = moved;
}

}  // namespace zelto::testbed
