// What SIM1 serves from the flight: the load factor from the kinematics in turns, pull-ups and
// touchdowns; air data with wind and gusts; the angle of attack and the stall warning; engines.
#include "testbed/core/flight_variables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/sim_variables.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/sim_forms.h"

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600;
constexpr double kFpmPerMetrePerSecond = 60 / 0.3048;
constexpr double kStep = 1.0 / 60;

struct Variables {
  double v[kVariableCount];
  double operator[](int i) const { return v[i]; }
};

Variables read(const FlightModel& m) {
  Variables out;
  flightVariables(m, out.v);
  return out;
}

FlightModel flyingNorth(double altitudeMetres, double knots) {
  FlightModel m(0);
  m.place({45, 13, altitudeMetres}, 0);
  m.setSpeed(knots, 0);
  m.step(kStep);
  return m;
}

void fly(FlightModel& m, double seconds) {
  for (long i = std::lround(seconds / kStep); i > 0; --i) m.step(kStep);
}

// The turn rate that keeps a turn at `bankDeg` coordinated at `knots`: tan(bank) = V w / g.
double coordinatedTurnDegPerSecond(double knots, double bankDeg) {
  return kGravity * std::tan(bankDeg * kDegToRad) / (knots * kMetresPerSecondPerKnot) / kDegToRad;
}

TEST(FlightVariables, LoadFactorComesFromTheMotion) {
  struct Case {
    const char* what;
    double bankDeg, turnDegPerSecond, climbToFpm, climbSeconds, g;
  } const cases[] = {
      {"level", 0, 0, 0, 0, 1.0},
      {"30 degree turn", 30, coordinatedTurnDegPerSecond(100, 30), 0, 0, 1 / std::cos(30 * kDegToRad)},
      {"60 degree turn", 60, coordinatedTurnDegPerSecond(100, 60), 0, 0, 2.0},
      // 1000 fpm gained over 2 s: 2.54 m/s^2 upwards.
      {"pull-up", 0, 0, 1000, 2, 1 + 1000 / kFpmPerMetrePerSecond / 2 / kGravity},
      {"push-over", 0, 0, -2000, 1, 1 - 2000 / kFpmPerMetrePerSecond / kGravity},
  };
  for (const Case& c : cases) {
    FlightModel m = flyingNorth(1000, 100);
    m.controls().bankDeg = c.bankDeg;
    m.controls().turnDegPerSecond = c.turnDegPerSecond;
    m.setClimb(c.climbToFpm, c.climbSeconds);
    fly(m, 0.5);
    EXPECT_NEAR(c.g, read(m)[kVarGForce], 1e-4) << c.what;
    // A coordinated turn pushes nobody sideways: the felt force lies along the up axis.
    const Axes axes = axesFromSimAttitude(simAttitudeFromAircraft(m.state()));
    const Vec3 felt = m.state().acceleration + Vec3{0, kGravity, 0};
    EXPECT_NEAR(0, dot(felt, axes.right), 2e-3) << c.what;
  }
}

TEST(FlightVariables, VelocitiesAgreeWithTheMotion) {
  FlightModel m(0);
  m.place({45, 13, 0}, 90);  // on the ground, facing east
  m.setSpeed(60, 10);         // a take-off roll
  fly(m, 5);
  const Variables v = read(m);
  const double fps = 30 * kMetresPerSecondPerKnot / 0.3048;
  EXPECT_NEAR(30, v[kVarGroundVelocity], 1e-9);
  EXPECT_NEAR(fps, v[kVarVelocityWorldX], 1e-6);
  EXPECT_NEAR(0, v[kVarVelocityWorldZ], 1e-6);
  EXPECT_NEAR(fps, v[kVarVelocityBodyZ], 1e-6);
  EXPECT_NEAR(60 * kMetresPerSecondPerKnot / 10, m.state().acceleration.x, 1e-6);
  EXPECT_NEAR(1.0, v[kVarGForce], 1e-12);
  EXPECT_EQ(1, v[kVarOnGround]);
  EXPECT_NEAR(kGearHeightMetres / 0.3048, v[kVarAltAboveGround], 1e-9);
  // Half of the acceleration's distance in 5 s: 1/2 a t^2.
  const double metres = 0.5 * 60 * kMetresPerSecondPerKnot / 10 * 25;
  EXPECT_NEAR(13 + metres / metresPerDegreeLongitude(45), v[kVarLongitude], 1e-7);

  m.setSlew(true);
  m.step(kStep);
  const Variables slewing = read(m);
  EXPECT_EQ(1, slewing[kVarSlewActive]);
  EXPECT_EQ(0, slewing[kVarGroundVelocity]);
  EXPECT_EQ(0, slewing[kVarVelocityBodyZ]);
}

// The last sample in the air shows the sink rate the wheels meet the ground with; the gear then
// takes it up over its stroke, so the load factor peaks at 1 + sink / (stroke x g).
TEST(FlightVariables, TouchdownsMeetTheGroundAtTheirSinkRate) {
  for (double sink : {1.0, 2.0, 4.0}) {
    FlightModel m = flyingNorth(100, 70);
    m.touchDownIn(sink, 1.0);
    Variables last{};
    double flown = 0, peakG = 0;
    while (!m.state().onGround && flown < 2) {
      last = read(m);
      m.step(kStep);
      flown += kStep;
    }
    ASSERT_TRUE(m.state().onGround) << sink;
    EXPECT_NEAR(1.0, flown, kStep + 1e-9) << sink;
    EXPECT_EQ(0, last[kVarOnGround]);
    EXPECT_NEAR(-sink * kFpmPerMetrePerSecond, last[kVarVerticalSpeed], 1e-6) << sink;
    for (int i = 0; i < 12; ++i) {
      peakG = std::max(peakG, read(m)[kVarGForce]);
      m.step(kStep);
    }
    EXPECT_NEAR(1 + sink / kGearStrokeSeconds / kGravity, peakG, 1e-6) << sink;
    const Variables settled = read(m);
    EXPECT_EQ(0, settled[kVarVerticalSpeed]) << sink;
    EXPECT_DOUBLE_EQ(1.0, settled[kVarGForce]) << sink;
    EXPECT_DOUBLE_EQ(kGearHeightMetres, m.heightAboveGroundMetres()) << sink;
  }
}

TEST(FlightVariables, WindSeparatesAirspeedFromGroundSpeed) {
  struct Case {
    const char* what;
    double altitude, fromDeg, knots;
    double indicated, trueAirspeed, betaDeg, windX, windZ;
  } const cases[] = {
      {"calm", 300, 0, 0, 100 * std::sqrt(std::pow(1 - 2.25577e-5 * 300, 4.2559)), 100, 0, 0, 0},
      {"headwind", 0, 0, 20, 120, 120, 0, 0, -20},
      {"tailwind", 0, 180, 20, 80, 80, 0, 0, 20},
      // From the right: the air moves left past an aircraft holding its track.
      {"crosswind", 0, 90, 20, 100, std::hypot(100, 20), std::atan2(20, 100) / kDegToRad, -20, 0},
  };
  for (const Case& c : cases) {
    FlightModel m = flyingNorth(c.altitude, 100);
    m.air().setWind(c.fromDeg, c.knots);
    const Variables v = read(m);
    EXPECT_NEAR(100, v[kVarGroundVelocity], 1e-9) << c.what;
    EXPECT_NEAR(c.indicated, v[kVarAirspeedIndicated], 0.01) << c.what;  // the air at the gear's height
    EXPECT_NEAR(c.trueAirspeed, v[kVarAirspeedTrue], 1e-9) << c.what;
    EXPECT_NEAR(c.betaDeg, v[kVarIncidenceBeta], 1e-9) << c.what;
    EXPECT_NEAR(c.windX, v[kVarAircraftWindX], 1e-9) << c.what;
    EXPECT_NEAR(c.windZ, v[kVarAircraftWindZ], 1e-9) << c.what;
    EXPECT_NEAR(c.knots, v[kVarAmbientWindVelocity], 1e-9) << c.what;
  }
}

// Gusts are a function of the seed and the flight's time, so every frame rate sees the same air.
TEST(FlightVariables, GustsRepeatForASeedAndHaveTheirStrength) {
  AirMass a, b, other;
  a.setWind(270, 10);
  b.setWind(270, 10);
  a.setGusts(8, 42);
  b.setGusts(8, 42);
  other.setGusts(8, 43);
  double sumSquares = 0, sumEast = 0;
  int differing = 0;
  const int samples = 60000;  // 600 s
  for (int i = 0; i < samples; ++i) {
    const double t = i * 0.01;
    const Vec3 wa = a.windAt(t), wb = b.windAt(t);
    ASSERT_EQ(wa.x, wb.x);
    ASSERT_EQ(wa.y, wb.y);
    ASSERT_EQ(wa.z, wb.z);
    if (std::abs(other.windAt(t).z - (wa.z - a.steadyWind().z)) > 0.1) ++differing;
    const double gustNorth = wa.z - a.steadyWind().z;
    sumSquares += gustNorth * gustNorth;
    sumEast += wa.x;
  }
  EXPECT_GT(differing, samples / 2);
  EXPECT_NEAR(8 * kMetresPerSecondPerKnot, std::sqrt(sumSquares / samples), 0.1 * 8 * kMetresPerSecondPerKnot);
  EXPECT_NEAR(10 * kMetresPerSecondPerKnot, sumEast / samples, 0.3);  // from the west: east

  FlightModel m = flyingNorth(500, 100);
  m.air().setGusts(8, 42);
  double lowest = 1e9, highest = -1e9;
  for (int i = 0; i < 600; ++i) {
    m.step(kStep);
    const double indicated = read(m)[kVarAirspeedIndicated];
    lowest = std::min(lowest, indicated);
    highest = std::max(highest, indicated);
    EXPECT_NEAR(100, read(m)[kVarGroundVelocity], 1e-9);
  }
  EXPECT_GT(highest - lowest, 4.0);  // the gusts reach the airspeed, not the ground speed
}

TEST(FlightVariables, AngleOfAttackAndTheStallWarning) {
  FlightModel m = flyingNorth(1000, 100);
  m.setClimb(-500, 0);
  m.holdAlpha(10);
  m.step(kStep);
  const double pathDeg = std::atan2(-500 / kFpmPerMetrePerSecond, 100 * kMetresPerSecondPerKnot) / kDegToRad;
  EXPECT_NEAR(10 + pathDeg, m.state().pitchDeg, 1e-9);
  EXPECT_NEAR(10, read(m)[kVarIncidenceAlpha], 1e-6);
  EXPECT_EQ(0, read(m)[kVarStallWarning]);
  m.holdAlpha(kDefaultStallWarningAlphaDeg + 0.5);
  m.step(kStep);
  EXPECT_EQ(1, read(m)[kVarStallWarning]);
  m.setStallWarning(StallWarningMode::Auto, 16);
  EXPECT_EQ(0, read(m)[kVarStallWarning]);
  m.setStallWarning(StallWarningMode::Off, 16);
  EXPECT_EQ(0, read(m)[kVarStallWarning]);
  // The nose follows the steady air's flight path; gusts move the angle of attack around it.
  m.setStallWarning(StallWarningMode::Auto, kDefaultStallWarningAlphaDeg);
  m.air().setGusts(10, 3);
  double lowest = 90, highest = -90;
  for (int i = 0; i < 120; ++i) {
    m.step(kStep);
    EXPECT_NEAR(kDefaultStallWarningAlphaDeg + 0.5 + pathDeg, m.state().pitchDeg, 1e-9);
    lowest = std::min(lowest, read(m)[kVarIncidenceAlpha]);
    highest = std::max(highest, read(m)[kVarIncidenceAlpha]);
  }
  EXPECT_LT(lowest, kDefaultStallWarningAlphaDeg);
  EXPECT_GT(highest, kDefaultStallWarningAlphaDeg + 1);
  m.air().setGusts(0, 3);
  // Reached evenly: half way after half the time.
  m.holdAlpha(4.5, 2);
  fly(m, 1);
  EXPECT_NEAR(9.5 + pathDeg, m.state().pitchDeg, 1e-6);
  fly(m, 1.5);
  EXPECT_NEAR(4.5, read(m)[kVarIncidenceAlpha], 1e-6);

  m.setPitch(3);
  m.touchDownIn(1, 0.1);
  fly(m, 1);
  ASSERT_TRUE(m.state().onGround);
  EXPECT_EQ(0, read(m)[kVarStallWarning]);  // on the wheels: auto stays quiet
  m.setStallWarning(StallWarningMode::On, 0);
  EXPECT_EQ(1, read(m)[kVarStallWarning]);
}

TEST(FlightVariables, EnginesRunEachAtTheirOwnSpeed) {
  FlightModel m = flyingNorth(1000, 100);
  Variables v = read(m);
  EXPECT_EQ(0, v[kVarEngineType]);  // the default: one piston engine at 2400 rpm
  EXPECT_EQ(1, v[kVarNumberOfEngines]);
  EXPECT_EQ(2400, v[kVarEngine1Rpm]);
  EXPECT_EQ(1, v[kVarEngine1Combustion]);

  Engines& e = m.engines();
  e.type = 5;
  e.count = 3;
  e.setRpm(0, 30000, 1700);
  e.setRpm(2, 20000, 1200);
  e.setCombustion(2, false);  // windmilling
  e.setRpm(3, 0, 0);
  v = read(m);
  const double expected[4][3] = {{30000, 1700, 1}, {20000, 1200, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) {  // the fourth is not fitted: it reads 0 whatever was set
    EXPECT_EQ(expected[i][0], v[kVarEngine1Rpm + i]) << i;
    EXPECT_EQ(expected[i][1], v[kVarProp1Rpm + i]) << i;
    EXPECT_EQ(expected[i][2], v[kVarEngine1Combustion + i]) << i;
  }
  EXPECT_EQ(5, v[kVarEngineType]);
  EXPECT_EQ(3, v[kVarNumberOfEngines]);
  EXPECT_EQ(30000, e.engineRpm[3]);
}

}  // namespace
}  // namespace zelto::testbed
