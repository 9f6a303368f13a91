// The scripted aircraft: distance at the speed, heading at the turn rate, climb, landing, slew.
#include "testbed/core/flight_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/sim_layout.h"

namespace zelto::testbed {
namespace {

// The ground elevation given to the model: a landing leaves the altitude at kGround +
// kGearHeightMetres.
constexpr double kGround = 10.0;

// Heading 0 is north, so straight flight here changes only latitude.
FlightModel airborneNorthAt(double altitude) {
  FlightModel m(kGround);
  m.place({45.0, 13.0, altitude}, 0.0);
  return m;
}

// Many small steps, as the frame loop takes them.
void fly(FlightModel& m, double seconds, double step = 1.0 / 60) {
  // 10 s at 1/60 s per step gives 600 steps. Rounding keeps a quotient like 599.9999 from losing a
  // step.
  const long steps = std::lround(seconds / step);
  for (long i = 0; i < steps; ++i) m.step(step);
}

TEST(FlightModel, MovesAlongItsHeadingAtTheSpeed) {
  FlightModel m = airborneNorthAt(500);
  m.controls().speedKnots = 120;
  fly(m, 10);
  // 120 kn is 120 × 1852 / 3600 ≈ 61.73 m/s, which over 10 s is about 617.3 m due north.
  const double metres = 120 * 1852.0 / 3600 * 10;
  EXPECT_NEAR(45.0 + metres / sim::kMetresPerDegreeLatitude, m.state().position.latitudeDeg, 1e-9);
  EXPECT_NEAR(13.0, m.state().position.longitudeDeg, 1e-12);
  EXPECT_DOUBLE_EQ(120, m.state().groundSpeedKnots);

  FlightModel east(kGround);
  // 600 kn for 10 s is about 3087 m, roughly 0.028° at the equator. From 179.999° that passes 180,
  // so the longitude wraps to about -179.97.
  east.place({0.0, 179.999, 500}, 90);
  east.controls().speedKnots = 600;
  fly(east, 10);  // about 3 km: across the date line
  EXPECT_LT(east.state().position.longitudeDeg, -179.9);
}

TEST(FlightModel, TurnsAtTheRateAndWrapsTheHeading) {
  FlightModel m = airborneNorthAt(500);
  m.controls().turnDegPerSecond = 3;
  fly(m, 10);
  // 3°/s for 10 s is 30°. Then -6°/s for 10 s takes it to -30, which wraps to 330.
  EXPECT_NEAR(30, m.state().headingDeg, 1e-9);
  m.controls().turnDegPerSecond = -6;
  fly(m, 10);
  EXPECT_NEAR(330, m.state().headingDeg, 1e-9);
}

TEST(FlightModel, ClimbsAndLandsWhenItReachesTheGround) {
  FlightModel m = airborneNorthAt(100);
  m.controls().climbFpm = 600;  // 3.048 m/s
  fly(m, 5);
  // 600 ft/min is 3.048 m/s, so 5 s adds 15.24 m.
  EXPECT_NEAR(100 + 15.24, m.state().position.altitudeMetres, 1e-6);
  EXPECT_NEAR(600, m.state().verticalSpeedFpm, 1e-6);
  // -6000 ft/min is about 30.5 m/s down. From about 115 m the aircraft is still airborne after 1 s
  // and reaches the ground within the next 10 s.
  m.controls().climbFpm = -6000;
  m.controls().bankDeg = 20;
  fly(m, 1);
  EXPECT_FALSE(m.state().onGround);
  EXPECT_DOUBLE_EQ(20, m.state().bankDeg);
  fly(m, 10);
  EXPECT_TRUE(m.state().onGround);
  EXPECT_DOUBLE_EQ(kGround + kGearHeightMetres, m.state().position.altitudeMetres);
  EXPECT_DOUBLE_EQ(0, m.state().bankDeg);  // wheels on the ground keep the wings level
  EXPECT_DOUBLE_EQ(0, m.state().verticalSpeedFpm);
  // Clearing onGround lets the climb lift the aircraft off the wheels again.
  m.setOnGround(false);
  m.controls().climbFpm = 600;
  fly(m, 1);
  EXPECT_GT(m.heightAboveGroundMetres(), kGearHeightMetres);
}

TEST(FlightModel, PlacingAtOrBelowTheGroundStandsOnTheWheels) {
  FlightModel m(kGround);
  // Altitude 0 is below the 10 m ground, so the aircraft is set on its wheels, and heading 370
  // wraps to 10.
  m.place({45, 13, 0}, 370);
  EXPECT_TRUE(m.state().onGround);
  EXPECT_DOUBLE_EQ(kGround + kGearHeightMetres, m.state().position.altitudeMetres);
  EXPECT_DOUBLE_EQ(10, m.state().headingDeg);
  m.place({45, 13, 1000}, -90);
  EXPECT_FALSE(m.state().onGround);
  EXPECT_DOUBLE_EQ(270, m.state().headingDeg);
}

TEST(FlightModel, SlewHoldsTheAircraftAndBadStepsDoNothing) {
  FlightModel m = airborneNorthAt(500);
  m.controls().speedKnots = 200;
  m.controls().turnDegPerSecond = 5;
  m.setSlew(true);
  fly(m, 3);
  EXPECT_DOUBLE_EQ(45.0, m.state().position.latitudeDeg);
  EXPECT_DOUBLE_EQ(0, m.state().headingDeg);
  EXPECT_DOUBLE_EQ(0, m.state().groundSpeedKnots);
  m.setSlew(false);
  // Negative, NaN and infinite steps leave the state as it was.
  m.step(-1);
  m.step(std::numeric_limits<double>::quiet_NaN());
  m.step(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(45.0, m.state().position.latitudeDeg);
}

TEST(FlightModel, WrapsHeadings) {
  EXPECT_DOUBLE_EQ(0, wrapHeadingDeg(360));
  EXPECT_DOUBLE_EQ(359, wrapHeadingDeg(-1));
  EXPECT_DOUBLE_EQ(10, wrapHeadingDeg(730));
  // Adding 360 to -1e-18 rounds to 360 in double precision. The result must still come out below
  // 360.
  EXPECT_LT(wrapHeadingDeg(-1e-18), 360.0);
}

}  // namespace
}  // namespace zelto::testbed
