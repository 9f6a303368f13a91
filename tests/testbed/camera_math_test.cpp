// Camera placement: frames, the eye point, the spot camera's pull-back, the tower's look.
#include "testbed/core/camera_math.h"

#include <gtest/gtest.h>

#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

void expectNear(Vec3 expected, Vec3 actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-6);
  EXPECT_NEAR(expected.y, actual.y, 1e-6);
  EXPECT_NEAR(expected.z, actual.z, 1e-6);
}

TEST(CameraMath, EyePointIsInTheReferenceFrame) {
  const Axes east = headingOnlyAxes(simAngleFromDegrees(90));
  const CameraPlacement c = placeCamera({100, 10, 0}, east, {0, 1, 2}, composeViewMatrix(0, 0, 0), 0);
  expectNear({102, 11, 0}, c.position);  // 2 m forward is 2 m east
  expectNear({1, 0, 0}, c.axes.forward);
}

TEST(CameraMath, MatrixTurnsTheCameraWithinTheFrame) {
  const Axes east = headingOnlyAxes(simAngleFromDegrees(90));
  const ViewMatrix lookRight = composeViewMatrix(0, 0, 3.14159265358979323846 / 2);
  const CameraPlacement c = placeCamera({}, east, {}, lookRight, 10);
  expectNear({0, 0, -1}, c.axes.forward);  // east, then right again: south
  expectNear({0, 0, 10}, c.position);      // backed away from the eye point, to the north
}

TEST(CameraMath, AttitudeSignsFollowTheSimulator) {
  AircraftState s;
  s.pitchDeg = 10;  // nose up
  s.bankDeg = 20;   // right wing down
  const Axes a = axesFromSimAttitude(simAttitudeFromAircraft(s));
  EXPECT_GT(a.forward.y, 0.1);
  EXPECT_LT(a.right.y, -0.1);
}

TEST(CameraMath, LookAtPointsAtTheTarget) {
  const SimAttitude a = lookAtAttitude({0, 20, 0}, {100, 20, 100});
  EXPECT_NEAR(45, degreesFromSimAngle(a.heading), 1e-4);
  EXPECT_NEAR(0, degreesFromSimAngle(a.pitch), 1e-4);
  const SimAttitude down = lookAtAttitude({0, 100, 0}, {0, 0, 100});
  EXPECT_NEAR(45, degreesFromSimAngle(down.pitch), 1e-4);  // nose down is positive
  expectNear(axesFromSimAttitude(down).forward, Vec3{0, -0.70710678, 0.70710678});
}

// The line of sight of a camera turned as an aircraft is reads back as that aircraft's heading,
// pitch (nose up) and bank (right wing down); beyond a quarter turn of pitch the heading flips.
TEST(CameraMath, SightAnglesAreTheWorldAnglesOfTheLineOfSight) {
  struct Case {
    double heading, pitch, bank;
  } const cases[] = {{0, 0, 0}, {200, 10, 20}, {359.5, -30, -45}, {90, 85, 170}};
  for (const Case& c : cases) {
    AircraftState s;
    s.headingDeg = c.heading;
    s.pitchDeg = c.pitch;
    s.bankDeg = c.bank;
    const SightAngles sight = sightAngles(axesFromSimAttitude(simAttitudeFromAircraft(s)));
    EXPECT_NEAR(c.heading, sight.headingDeg, 1e-3) << c.heading;
    EXPECT_NEAR(c.pitch, sight.pitchDeg, 1e-3) << c.heading;
    EXPECT_NEAR(c.bank, sight.bankDeg, 1e-3) << c.heading;
  }
}

TEST(CameraMath, EyeMetresAndMagnification) {
  expectNear({1, -0.5, 0.00390625}, eyeMetres({256, -256, 1}, {0, 128, 0}));
  EXPECT_DOUBLE_EQ(1.0, magnificationFromRaw(kDefaultZoom));
  EXPECT_DOUBLE_EQ(2.0, magnificationFromRaw(128));
  EXPECT_DOUBLE_EQ(1.0 / 64, magnificationFromRaw(0));
  EXPECT_DOUBLE_EQ(1.0, magnificationFromRaw(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace zelto::testbed
