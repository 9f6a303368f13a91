/*
 * Tests the pose maths and fixed-point conversions between the camera module and the simulator. It
 * covers counter ages and the freshness window, extrapolation of a pose record by its rates, the
 * limits on oscillators and their summed shake, and tower positions on a flat earth around an
 * origin. It also covers longitude wrapping and the integer forms the simulator uses for angles,
 * latitude, longitude and altitude.
 */
#include "common/pose_math.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/sim_fixed_point.h"

namespace zelto {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 6.28318530717958647692;

// Pitch and bank run at 10000 units/s from ±16000, so a 0.1 s step would carry them to ±17000,
// past a quarter turn.
PoseRecord movingPose() {
  PoseRecord pose{};
  pose.position[0] = 256;      // 1 m east
  pose.velocity[0] = 2560;     // 10 m/s east
  pose.angles[0] = 1000;
  pose.angleRates[0] = 100;
  pose.angles[1] = 16000;
  pose.angleRates[1] = 10000;  // pitch runs past a quarter turn
  pose.angles[2] = -16000;
  pose.angleRates[2] = -10000;
  return pose;
}

// A double steps by 1024 near 2^62, so an exact 0.25 shows that the age comes from the tick
// difference: 2500000 ticks × 1e-7 s.
TEST(PoseMath, AgeFromCountersSurvivesHugeCounterValues) {
  const std::int64_t then = (std::int64_t{1} << 62) + 12345;
  EXPECT_DOUBLE_EQ(0.25, counterAgeSeconds(then + 2500000, then, 1e-7));
  EXPECT_DOUBLE_EQ(-0.01, counterAgeSeconds(then - 100000, then, 1e-7));
}

TEST(PoseMath, FreshnessAndExtrapolationStep) {
  // The cases set the limits. Ages up to 0.25 s are fresh. The step is the age capped at 0.1 s. A
  // negative age steps by 0. A NaN age is stale and steps by 0.
  struct Case {
    double age;
    bool fresh;
    double dt;
  } cases[] = {
      {0.26, false, 0.1}, {0.25, true, 0.1}, {0.2, true, 0.1}, {0.05, true, 0.05},
      {0.0, true, 0.0},   {-0.03, true, 0.0}, {kNaN, false, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fresh, isPoseFresh(c.age)) << c.age;
    EXPECT_DOUBLE_EQ(c.dt, extrapolationSeconds(c.age)) << c.age;
  }
}

TEST(PoseMath, ExtrapolatesByTheClampedStepAndHoldsPitchAndBankAtAQuarterTurn) {
  const PoseRecord pose = movingPose();
  // Position: 256 + 2560 × 0.1 = 512 units, which is 2 m. Heading: 1000 + 100 × 0.1 = 1010. Pitch
  // and bank would reach ±17000 and are held at ±16384.
  const ExtrapolatedPose now = extrapolatePose(pose, 0.2);  // dt = 0.1
  EXPECT_DOUBLE_EQ(256 + 256, now.positionUnits[0]);
  EXPECT_DOUBLE_EQ(2.0, now.positionMetres(0));
  EXPECT_DOUBLE_EQ(1010, now.angleUnits[0]);
  EXPECT_DOUBLE_EQ(16384, now.angleUnits[1]);
  EXPECT_DOUBLE_EQ(-16384, now.angleUnits[2]);

  // A negative age gives a zero step, so the pose comes back as stored.
  const ExtrapolatedPose early = extrapolatePose(pose, -0.05);  // time stamp in the future
  EXPECT_DOUBLE_EQ(256, early.positionUnits[0]);
  EXPECT_DOUBLE_EQ(16000, early.angleUnits[1]);
}

// Heading passes 32768 freely; wrapAngleUnits maps into [−32768, 32768) by subtracting 65536, so
// 32768.9 becomes −32767.1.
TEST(PoseMath, HeadingIsNotClampedButWrapsWhenAsked) {
  PoseRecord pose{};
  pose.angles[0] = 32767.9;
  pose.angleRates[0] = 10;  // +1 in 0.1 s
  const ExtrapolatedPose now = extrapolatePose(pose, 0.1);
  EXPECT_NEAR(32768.9, now.angleUnits[0], 1e-9);
  EXPECT_NEAR(-32767.1, wrapAngleUnits(now.angleUnits[0]), 1e-9);
  EXPECT_DOUBLE_EQ(-32768, wrapAngleUnits(32768));
  EXPECT_DOUBLE_EQ(-32768, wrapAngleUnits(-32768));
}

Oscillator oscillator(float frequency, float phase, float offset, float angle) {
  Oscillator o{};
  o.frequency = frequency;
  o.phase = phase;
  o.sinOffset[1] = offset;
  o.cosAngles[2] = angle;
  return o;
}

// The cases put the edges at these values: frequency above 0 and up to 1000, finite phase, offsets
// within ±10, angles within ±550. A NaN anywhere is invalid, and an all-zero oscillator fails on
// its zero frequency.
TEST(PoseMath, OscillatorValidity) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Oscillator o;
    bool valid;
  } cases[] = {
      {oscillator(0, 0, 1, 1), false},        {oscillator(-1, 0, 1, 1), false},
      {oscillator(1000, 0, 1, 1), true},      {oscillator(1000.5f, 0, 1, 1), false},
      {oscillator(5, nan, 1, 1), false},      {oscillator(5, inf, 1, 1), false},
      {oscillator(5, 0, 10, 1), true},        {oscillator(5, 0, -10.01f, 1), false},
      {oscillator(5, 0, 1, 550), true},       {oscillator(5, 0, 1, -550.5f), false},
      {oscillator(5, 0, nan, 1), false},      {oscillator(nan, 0, 1, 1), false},
      {Oscillator{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.valid, isOscillatorValid(c.o))
        << c.o.frequency << " " << c.o.phase << " " << c.o.sinOffset[1] << " " << c.o.cosAngles[2];
  }
}

// Slot 3 is skipped for its frequency of 1000.5. Only slots 0 and 7 add to the y offset; only slot
// 0 has a cosine angle. The time 0.2 s is used as given, not cut to 0.1 s.
TEST(PoseMath, ShakeSumsValidOscillatorsAtTheUnclampedAge) {
  Oscillator o[kOscillatorCount] = {};
  o[0] = oscillator(1.25f, 0.5f, 4, 300);
  o[3] = oscillator(1000.5f, 0, 9, 9);  // invalid: ignored
  o[7] = oscillator(2, 0, 1, 0);
  const double t = 0.2;
  const double a0 = kTwoPi * 1.25 * t + 0.5;
  const double a7 = kTwoPi * 2 * t;
  const Shake shake = evaluateShake(o, t);
  EXPECT_NEAR(4 * std::sin(a0) + std::sin(a7), shake.offsetUnits[1], 1e-5);
  EXPECT_NEAR(300 * std::cos(a0), shake.angleUnits[2], 1e-3);
  EXPECT_EQ(0, shake.offsetUnits[0]);
  EXPECT_EQ(0, shake.angleUnits[0]);
}

// Offsets use 111319.444 m per degree of longitude, scaled by the latitude's cosine, and
// 111130.556 m per degree of latitude. Altitude is the origin's 100 m plus the 5 m up.
TEST(PoseMath, TowerWorldPosition) {
  struct Case {
    double originLat, originLon, east, north;
    double lat, lon;
  } cases[] = {
      {0, 179.9999, 111319.44444444444 * 0.0002, 0, 0, -179.9999},  // wraps to the west side
      {0, -180, -1.0, 0, 0, 180 - 1 / 111319.44444444444},
      {10, 20, 0, 111130.55555555556, 11, 20},
      {90, 0, 111319.44444444444 * 1e-9 * 45, 0, 90, 45},  // cos(90 deg) < 1e-9: the floor
  };
  for (const Case& c : cases) {
    PoseRecord pose{};
    pose.origin[0] = c.originLat;
    pose.origin[1] = c.originLon;
    pose.origin[2] = 100;
    pose.position[0] = c.east * 256;
    pose.position[1] = 5 * 256;
    pose.position[2] = c.north * 256;
    const GeoPosition p = towerWorldPosition(pose, extrapolatePose(pose, 0));
    EXPECT_NEAR(c.lat, p.latitudeDeg, 1e-9);
    EXPECT_NEAR(c.lon, p.longitudeDeg, 1e-9);
    EXPECT_GE(p.longitudeDeg, -180.0);
    EXPECT_LT(p.longitudeDeg, 180.0);
    EXPECT_DOUBLE_EQ(105, p.altitudeMetres);
  }
}

TEST(PoseMath, LongitudeWrap) {
  struct Case {
    double in, out;
  } cases[] = {{180, -180}, {-180, -180}, {540, -180}, {181, -179}, {-181, 179}, {-0.5, -0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.out, wrapLongitudeDeg(c.in)) << c.in;
}

// A full turn of 2^32 maps to 65536 units, so 2^30 is a quarter turn and the top bit reads as
// −32768.
TEST(SimFixedPoint, AnglesFromTheSimulator) {
  struct Case {
    std::uint32_t sim;
    double units;
  } cases[] = {{0, 0},
               {0x40000000u, 16384},
               {0x80000000u, -32768},
               {0xFFFF0000u, -1},
               {0x7FFFFFFFu, 32768 - 1.0 / 65536}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.units, angleUnitsFromSim(c.sim)) << c.sim;
    EXPECT_EQ(c.sim, angleUnitsToSim(c.units)) << c.units;
  }
  // A NaN or an enormous angle gives 0, while 16384 plus three whole turns wraps back to a quarter
  // turn.
  EXPECT_EQ(0u, angleUnitsToSim(kNaN));
  EXPECT_EQ(0x40000000u, angleUnitsToSim(16384 + 65536 * 3));
  EXPECT_EQ(0u, angleUnitsToSim(1e306)) << "a huge angle neither overflows nor wraps into garbage";
  EXPECT_EQ(0u, angleUnitsToSim(-DBL_MAX));
}

TEST(SimFixedPoint, PositionRoundTripsAndTheLongitudeSeam) {
  for (double lat : {-89.5, 0.0, 46.123456789}) {
    EXPECT_NEAR(lat, latitudeDegFromSim(latitudeToSim(lat)), 1e-12);
  }
  EXPECT_NEAR(-71.25, longitudeDegFromSim(longitudeToSim(-71.25)), 1e-12);
  EXPECT_NEAR(1234.5, altitudeMetresFromSim(altitudeToSim(1234.5)), 1e-9);
  // Both 180 and the double just below it round onto the seam word INT64_MIN, which reads back as
  // −180.
  EXPECT_EQ(INT64_MIN, longitudeToSim(180));
  EXPECT_EQ(INT64_MIN, longitudeToSim(-180));
  EXPECT_EQ(INT64_MIN, longitudeToSim(std::nextafter(180.0, 0.0)));
  EXPECT_DOUBLE_EQ(-180, longitudeDegFromSim(INT64_MIN));
  // A NaN latitude becomes 0, and an altitude out of range saturates at INT64_MAX.
  EXPECT_EQ(0, latitudeToSim(kNaN));
  EXPECT_EQ(INT64_MAX, altitudeToSim(1e300));
}

// Values worked out from the forms' definitions: 45 degrees of latitude are 40007000 / 8 =
// 5000875 m, times 2^32; a quarter turn of longitude is 2^62; altitude is metres x 2^32.
TEST(SimFixedPoint, FormsAreTheDefinitionsValues) {
  constexpr double kTwo32 = 4294967296.0;
  struct Case {
    std::int64_t (*toSim)(double);
    double (*fromSim)(std::int64_t);
    double value;
    std::int64_t form;
  } const cases[] = {
      {latitudeToSim, latitudeDegFromSim, 45.0, 5000875LL * (1LL << 32)},
      {latitudeToSim, latitudeDegFromSim, -45.0, -5000875LL * (1LL << 32)},
      {longitudeToSim, longitudeDegFromSim, 90.0, 1LL << 62},
      {longitudeToSim, longitudeDegFromSim, -45.0, -(1LL << 61)},
      {longitudeToSim, longitudeDegFromSim, 270.0, -(1LL << 62)},  // wrapped to -90
      {altitudeToSim, altitudeMetresFromSim, 1.5, 3LL << 31},
      {altitudeToSim, altitudeMetresFromSim, -0.25, -(1LL << 30)},
  };
  for (const Case& c : cases) {
    // Within a micrometre (2^12 of 2^32 per metre) of the exact form.
    EXPECT_NEAR(static_cast<double>(c.form), static_cast<double>(c.toSim(c.value)), 4096.0) << c.value;
    // 270 degrees reads back wrapped to −90, hence the −360 for values of 180 and up.
    EXPECT_NEAR(c.value < 180 ? c.value : c.value - 360, c.fromSim(c.form), 1e-12) << c.value;
  }
  // One metre north is 2^32 units of latitude.
  EXPECT_NEAR(kTwo32, static_cast<double>(latitudeToSim(1.0 / 111130.55555555556)), 2.0);
}

// The origins include two beside the 180 seam, where the eastward round trip must cross the wrap
// and still return the metres within 1e-6.
TEST(FlatEarth, MetreOffsetsAreTheInverseOfMovingByThem) {
  struct Case {
    GeoPosition origin;
    double east, up, north;
  };
  for (const Case& c : {Case{{46.0, 14.5, 300}, 30, -5, 100}, Case{{-33.9, 151.2, 0}, -2500, 40, -70000},
                        Case{{10, 179.9995, 0}, 200, 0, 0}, Case{{-5, -179.9995, 10}, -200, 0, 3}}) {
    const MetreOffset m = metreOffsetOf(c.origin, offsetGeoPosition(c.origin, c.east, c.up, c.north));
    EXPECT_NEAR(m.east, c.east, 1e-6) << c.origin.longitudeDeg << " (across the seam at 180)";
    EXPECT_NEAR(m.up, c.up, 1e-9);
    EXPECT_NEAR(m.north, c.north, 1e-6);
  }
}

}  // namespace
}  // namespace zelto
