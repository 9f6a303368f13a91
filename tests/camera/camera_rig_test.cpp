/*
 * Checks CameraRig and the helpers it is built on: the exponential approach of a velocity to its
 * target, the time constant chosen from a weight, the rounding and wrapping of channel values into
 * 16-bit words, and the level right axis taken from an eye frame. The RigTest fixture calls
 * rig.update with the current eye, frame and settings and stores the returned eye back, as the
 * simulator would hold what the rig wrote. The rig keeps each channel as a double while the eye
 * holds rounded words, and several tests compare the two. Settings default to weight 0, so
 * velocities reach their targets within one tick.
 */
#include "camera/camera_rig.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zelto::camera {
namespace {

namespace motion = input::motion;

// Tick length in seconds, as the approach and rig tests use it.
constexpr double kDt = 0.01;
// A full turn is 65536 angle units, about 182.04 per degree.
constexpr double kUnitsPerDegree = 65536.0 / 360.0;

// Interior settings with every weight set to `weight` (0 = no smoothing).
ViewKindCameraSettings settingsWithWeight(double weight) {
  // Starts from the interior defaults, so speeds and other parameters keep their default values;
  // only the three weights of every input group are replaced.
  ViewKindCameraSettings s = defaultCameraSettings().forKind(ViewKind::Interior);
  for (CameraParameters& g : s.groups) {
    g[CameraParameter::TranslationWeight] = weight;
    g[CameraParameter::PanWeight] = weight;
    g[CameraParameter::ZoomWeight] = weight;
  }
  return s;
}

class RigTest : public ::testing::Test {
 protected:
  // One tick; the simulator then holds what the rig wrote.
  EyeOutput tick(const InputSnapshot& input, double dt = kDt) {
    // Writing out.eye back makes the next update see it as the simulator's current eye.
    const EyeOutput out = rig.update(eye, input, dt, frame, settings);
    eye = out.eye;
    return out;
  }
  InputSnapshot keys(std::uint32_t word) {
    InputSnapshot in;
    in.keyboardMotion = word;
    return in;
  }

  CameraRig rig;
  // Eye at the origin, level, with zoom 64.
  EyeState eye{0, 0, 0, 0, 0, 0, 64};
  // A level frame with no heading, pitch or bank.
  EyeFrame frame = frameFromAngles(0, 0, 0);
  ViewKindCameraSettings settings = settingsWithWeight(0);
};

// Compares the step's distance with a 100000-slice midpoint integral of the exponential velocity,
// and its velocity with the closed form. With tau 0 the velocity jumps to the target 30 and the
// distance is 30 * 0.01 = 0.3, so the whole step moves at the target.
TEST(ApproachTest, DistanceIsTheExactIntegralOfTheVelocity) {
  struct Case {
    double v, target, tau, dt;
  };
  for (const Case& c : {Case{0, 100, 0.3, 0.01}, Case{250, 0, 0.05, 0.1}, Case{-40, 80, 1.5, 0.02},
                        Case{10, 10, 0.2, 0.5}}) {
    const ApproachStep step = approach(c.v, c.target, c.tau, c.dt, 0);
    // Midpoint-rule integral of v(t) = target + (v - target) e^(-t/tau).
    double integral = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      const double t = (i + 0.5) * c.dt / n;
      integral += (c.target + (c.v - c.target) * std::exp(-t / c.tau)) * c.dt / n;
    }
    EXPECT_NEAR(step.distance, integral, 1e-9 * (1 + std::fabs(integral)));
    EXPECT_DOUBLE_EQ(step.velocity, c.target + (c.v - c.target) * std::exp(-c.dt / c.tau));
  }
  const ApproachStep instant = approach(7, 30, 0, 0.01, 0.5);
  EXPECT_EQ(instant.velocity, 30);
  EXPECT_DOUBLE_EQ(instant.distance, 0.3);
}

// Starting at 2 * eps * 0.99, one halving leaves 0.99 eps, below eps, so the velocity snaps to 0;
// from 2 * eps * 1.01 it stays at 1.01 eps. A target just off zero does not snap, and the distance
// travelled in the snapping step is still reported.
TEST(ApproachTest, DecayingVelocitySnapsToZeroBelowItsThreshold) {
  // tau = 1, dt = ln 2: the velocity halves in one step.
  const double halve = std::log(2.0);
  for (double eps : {0.5, 5.0, 0.01}) {
    EXPECT_EQ(approach(2 * eps * 0.99, 0, 1, halve, eps).velocity, 0) << eps;
    EXPECT_NEAR(approach(2 * eps * 1.01, 0, 1, halve, eps).velocity, eps * 1.01, 1e-12) << eps;
    EXPECT_NE(approach(2 * eps * 0.99, 1e-9, 1, halve, eps).velocity, 0)
        << "only a decay towards 0 snaps";
    EXPECT_GT(approach(2 * eps * 0.99, 0, 1, halve, eps).distance, 0) << "the distance is kept";
  }
}

// The expected values pin the time constant for each motion kind, weight and press or release; a
// negative weight gives 0, that is no smoothing.
TEST(TimeConstantTest, WeightSquaredAndReleaseGlidesThreeTimesLonger) {
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Translation, 50, true), 0.125);
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Translation, 50, false), 0.375);
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Rotation, 100, true), 0.25);
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Rotation, 100, false), 0.8);
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Zoom, 150, true), 0.4);
  EXPECT_DOUBLE_EQ(timeConstant(MotionKind::Zoom, -5, false), 0);
}

// Halves round away from zero and results wrap modulo 65536: 32767.5 rounds to 32768 and becomes
// -32768, 65539 becomes 3, and 25600000 leaves 40960 after 390 turns, read as -24576; NaN gives 0.
TEST(ChannelWordTest, RoundsHalvesAwayFromZeroAndWrapsToSixteenBits) {
  struct Case {
    double value;
    std::int16_t word;
  };
  for (const Case& c : {Case{0.5, 1}, Case{-0.5, -1}, Case{1.49, 1}, Case{-1.5, -2}, Case{-1.49, -1},
                        Case{32767.4, 32767}, Case{32767.5, -32768}, Case{65539, 3},
                        Case{-32769, 32767}, Case{25600000, -24576}}) {
    EXPECT_EQ(channelWord(c.value), c.word) << c.value;
  }
  EXPECT_EQ(channelWord(std::nan("")), 0);
}

// With heading 90 degrees, the right axis must be (0, -1) for every tested pitch and bank once the
// bank is taken out. A frame with an entry above 1 or a NaN falls back to the axis (1, 0).
TEST(LevelAxisTest, TakesOutBankAndPitch) {
  // Heading 90 degrees right: forward is +x (east), right is -z.
  for (double pitchDeg : {0.0, 30.0, -60.0}) {
    for (double bankDeg : {0.0, 20.0, -45.0}) {
      const double bank = bankDeg * kUnitsPerDegree;
      const LevelAxis axis =
          levelRightAxis(frameFromAngles(90 * kUnitsPerDegree, pitchDeg * kUnitsPerDegree, bank), bank);
      EXPECT_NEAR(axis.rx, 0, 1e-6) << pitchDeg << " " << bankDeg;
      EXPECT_NEAR(axis.rz, -1, 1e-6) << pitchDeg << " " << bankDeg;
    }
  }
  EyeFrame skewed = frameFromAngles(0, 0, 0);
  skewed.rows[2][2] = 1.01f;
  EXPECT_EQ(levelRightAxis(skewed, 0).rx, 1);
  EyeFrame broken = frameFromAngles(8000, 0, 0);
  broken.rows[1][0] = std::nanf("");
  EXPECT_EQ(levelRightAxis(broken, 0).rx, 1);
  EXPECT_EQ(levelRightAxis(broken, 0).rz, 0);
  // Looking straight down with no bank taken out: the right axis is still horizontal.
  EXPECT_NEAR(levelRightAxis(frameFromAngles(0, 16384, 0), 0).rx, 1, 1e-6);
}

// Interior keyboard speed is 0.95 * 256 = 243.2 units/s; a diagonal puts 243.2 / sqrt 2, about
// 171.97, on each axis so the total speed stays 243.2, and opposite keys cancel.
TEST_F(RigTest, DiagonalAndAnalogInputKeepTheSpeedLimit) {
  const double speed = 0.95 * 256;  // interior keyboard TranslationSpeed, linear units/s
  struct Case {
    std::uint32_t keys;
    double axisLeftRight;
    double vx, vz;
  };
  const double d = speed / std::sqrt(2.0);
  const Case cases[] = {
      {motion::kForward, 0, 0, speed},
      {motion::kForward | motion::kRight, 0, d, d},
      {motion::kBackward | motion::kLeft, 0, -d, -d},
      {motion::kForward | motion::kBackward, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Assigning a fresh rig clears the velocities so each case starts at rest; the eye itself is
    // not reset.
    CameraRig fresh;
    rig = fresh;
    tick(keys(c.keys));
    EXPECT_NEAR(rig.combinedVelocity()[kChannelX], c.vx, 1e-9);
    EXPECT_NEAR(rig.combinedVelocity()[kChannelZ], c.vz, 1e-9);
  }
  // Half deflection of the controller's left/right axis: half the controller's speed.
  InputSnapshot half;
  half.axes[input::kAxisLeftRight] = 0.5;
  tick(half);
  // 0.5 deflection gives 0.5 * 0.5 * 256 = 64 units/s, so the controller's full speed is 128
  // units/s.
  EXPECT_NEAR(rig.combinedVelocity()[kChannelX], 0.5 * 0.5 * 256, 1e-9);
}

// The first tick only sets the velocity; the second moves the eye by 243.2 * 0.01 = 2.432, written
// as 2. Releasing zeroes the velocity in one tick and the eye then stays put.
TEST_F(RigTest, WeightZeroStartsAndStopsInTheSameTick) {
  tick(keys(motion::kForward));
  EXPECT_DOUBLE_EQ(rig.combinedVelocity()[kChannelZ], 0.95 * 256);
  EXPECT_EQ(eye.offsetZ, 0) << "the position moves by last tick's velocity";
  tick(keys(motion::kForward));
  EXPECT_EQ(eye.offsetZ, 2);  // 243.2 units/s * 0.01 s
  tick(keys(0));
  EXPECT_EQ(rig.combinedVelocity()[kChannelZ], 0);
  const std::int16_t stopped = eye.offsetZ;
  tick(keys(0));
  EXPECT_EQ(eye.offsetZ, stopped);
}

// With weight 40 the release glide must take more than 5 ticks, yet the threshold snap in approach
// must bring all three velocities to exactly 0 within 1000.
TEST_F(RigTest, SmoothedMotionGlidesToAnExactStop) {
  settings = settingsWithWeight(40);
  for (int i = 0; i < 50; ++i) tick(keys(motion::kPanRight | motion::kForward | motion::kZoomIn));
  EXPECT_GT(rig.combinedVelocity()[kChannelHeading], 0);
  int ticks = 0;
  while ((rig.combinedVelocity()[kChannelHeading] != 0 || rig.combinedVelocity()[kChannelZ] != 0 ||
          rig.combinedVelocity()[kChannelZoom] != 0) &&
         ticks < 1000) {
    tick(keys(0));
    ++ticks;
  }
  EXPECT_LT(ticks, 1000) << "velocities reach exactly 0";
  EXPECT_GT(ticks, 5) << "but not at once";
}

// Pitch is held at 16384, a quarter turn, and its velocity is dropped there, so pan up reverses on
// the very next tick.
TEST_F(RigTest, PitchStopsAtTheLimitAndDropsItsVelocity) {
  settings = settingsWithWeight(40);
  for (int i = 0; i < 2000 && eye.pitch != 16384; ++i) tick(keys(motion::kPanDown));
  ASSERT_EQ(eye.pitch, 16384);
  tick(keys(motion::kPanDown));
  EXPECT_EQ(rig.channel(kChannelPitch).value, 16384);
  EXPECT_EQ(rig.combinedVelocity()[kChannelPitch], 0);
  tick(keys(motion::kPanUp));
  EXPECT_LT(rig.combinedVelocity()[kChannelPitch], 0) << "pan up starts at once";
  tick(keys(motion::kPanUp));
  EXPECT_LT(eye.pitch, 16384);
}

// PanSpeed 36 deg/s is 6553.6 units/s, 65.536 a tick. The first tick only sets the velocity, so
// three steps take 32700 to 32896.6, which wraps to about -32639.4; each step, unwrapped, stays
// between 0 and 65.6.
TEST_F(RigTest, HeadingPassesSmoothlyFromPositiveToNegative) {
  eye.heading = 32700;
  settings[InputGroup::Keyboard][CameraParameter::PanSpeed] = 36;  // 6553.6 units/s
  double last = 32700;
  bool wrapped = false;
  for (int i = 0; i < 4; ++i) {
    tick(keys(motion::kPanRight));
    const double now = rig.channel(kChannelHeading).value;
    double step = now - last;
    if (step < -32768) {
      step += 65536;
      wrapped = true;
    }
    EXPECT_GE(step, 0);
    EXPECT_LE(step, 65.6);
    EXPECT_GE(now, -32768);
    EXPECT_LT(now, 32768);
    last = now;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_LT(eye.heading, -32600);
}

// A zoom already outside the range is left as it is: keys that push further out are ignored with
// zero velocity, while the opposite key moves it at once.
TEST_F(RigTest, ZoomOutsideTheRangeIsKept) {
  struct Case {
    std::uint16_t simZoom;
    std::uint32_t blockedKey;  // towards the outside: stays
    std::uint32_t freeKey;     // back towards the range: works
  };
  for (const Case& c : {Case{5000, motion::kZoomIn, motion::kZoomOut},
                        Case{5, motion::kZoomOut, motion::kZoomIn}}) {
    CameraRig fresh;
    rig = fresh;
    eye.zoom = c.simZoom;
    for (int i = 0; i < 5; ++i) tick(keys(c.blockedKey));
    EXPECT_EQ(eye.zoom, c.simZoom);
    EXPECT_EQ(rig.combinedVelocity()[kChannelZoom], 0);
    tick(keys(c.freeKey));
    EXPECT_NE(eye.zoom, c.simZoom);
  }
}

// ZoomSpeed 5 is 320 units/s, 3.2 a tick; from 4090 the zoom stops at 4096 and its velocity is
// zeroed.
TEST_F(RigTest, ZoomInsideTheRangeStopsAtItsEnd) {
  eye.zoom = 4090;
  settings[InputGroup::Keyboard][CameraParameter::ZoomSpeed] = 5;  // 320 units/s
  for (int i = 0; i < 5; ++i) tick(keys(motion::kZoomIn));
  EXPECT_EQ(eye.zoom, 4096);
  EXPECT_EQ(rig.combinedVelocity()[kChannelZoom], 0);
}

// Once the rig is idle, an eye changed in the simulator is taken into the channels as it stands
// and reported as unchanged, so the rig writes nothing back.
TEST_F(RigTest, AdoptsWhatTheSimulatorChangedWhileIdle) {
  tick(keys(motion::kRight));
  tick(keys(0));
  const std::int16_t ours = eye.offsetX;
  ASSERT_NE(ours, 0);
  eye.offsetX = 1234;  // the user moved the eye in the simulator
  eye.heading = -500;
  const EyeOutput out = tick(keys(0));
  EXPECT_EQ(out.eye.offsetX, 1234);
  EXPECT_EQ(out.eye.heading, -500);
  EXPECT_FALSE(out.positionChanged);
  EXPECT_FALSE(out.anglesChanged);
  EXPECT_EQ(rig.channel(kChannelX).value, 1234);
}

// The default range ends at the 16-bit limit 32767 and zeroes the velocity there; the static range
// lets the channel pass it while the eye word is its wrapped channelWord.
TEST_F(RigTest, TranslationStaysInsideItsRange) {
  eye.offsetX = 32760;
  settings[InputGroup::Keyboard][CameraParameter::TranslationSpeed] = 5;
  for (int i = 0; i < 10; ++i) tick(keys(motion::kRight));
  EXPECT_EQ(eye.offsetX, 32767);
  EXPECT_EQ(rig.combinedVelocity()[kChannelX], 0);

  rig.setTranslationRange(-kStaticTranslationLimit, kStaticTranslationLimit);
  for (int i = 0; i < 10; ++i) tick(keys(motion::kRight));
  EXPECT_GT(rig.channel(kChannelX).value, 32767) << "a static camera goes beyond 16 bits";
  EXPECT_EQ(eye.offsetX, channelWord(rig.channel(kChannelX).value));
}

TEST_F(RigTest, MouseTurnsByPanSpeedPerPixel) {
  InputSnapshot look;
  look.mouseDx = 10;
  look.mouseDy = -4;
  look.keyboardMotion = motion::kMouseLook;
  tick(look);
  InputSnapshot held;
  held.keyboardMotion = motion::kMouseLook;
  tick(held);
  // Interior mouse PanSpeed 0.02 deg/px.
  EXPECT_NEAR(rig.channel(kChannelHeading).value, 10 * 0.02 * kUnitsPerDegree, 1e-9);
  EXPECT_NEAR(rig.channel(kChannelPitch).value, -4 * 0.02 * kUnitsPerDegree, 1e-9);
  EXPECT_EQ(rig.combinedVelocity()[kChannelHeading], 0);
}

// 120 is one wheel notch; 0.1 * 64 = 6.4 zoom units, written as 6, and only the zoom reports a
// change.
TEST_F(RigTest, OneWheelNotchZoomsByZoomSpeed) {
  InputSnapshot wheel;
  wheel.wheel = 120;
  const EyeOutput out = tick(wheel);
  EXPECT_EQ(out.eye.zoom, 64 + 6);  // 0.1x a notch = 6.4 zoom units
  EXPECT_TRUE(out.zoomChanged);
  EXPECT_FALSE(out.positionChanged);
}

// reset() zeroes every velocity without moving the eye; invalidateChannels() makes the next update
// read the eye afresh, here offsetZ -7.
TEST_F(RigTest, ResetStopsMotionAndInvalidationAdoptsAfresh) {
  settings = settingsWithWeight(40);
  for (int i = 0; i < 20; ++i) tick(keys(motion::kForward | motion::kPanLeft));
  rig.reset();
  for (double v : rig.combinedVelocity()) EXPECT_EQ(v, 0);
  const EyeState before = eye;
  const EyeOutput out = tick(keys(0));
  EXPECT_EQ(out.eye.offsetZ, before.offsetZ);
  EXPECT_EQ(out.eye.heading, before.heading);

  rig.invalidateChannels();
  eye.offsetZ = -7;
  tick(keys(0));
  EXPECT_EQ(rig.channel(kChannelZ).value, -7);
}

// jumpTo clamps zoom into [kMinZoom, kMaxZoom]; 9.6 is kept while 0 and 1.0 rise to kMinZoom, and
// 5000 and 32767 fall to kMaxZoom.
TEST_F(RigTest, JumpToHoldsTheZoomWithinItsRange) {
  struct Case {
    double zoom;
    double held;
  };
  for (const Case& c : {Case{0, kMinZoom}, Case{1.0, kMinZoom}, Case{9.6, 9.6}, Case{128, 128},
                        Case{4096, 4096}, Case{5000, kMaxZoom}, Case{32767, kMaxZoom}}) {
    CameraPose pose;
    pose.zoom = c.zoom;
    rig.jumpTo(eye, pose);
    EXPECT_EQ(rig.channel(kChannelZoom).value, c.held) << c.zoom;
  }
}

// 100.4 is written as 100, heading 40000 wraps to -25536 and pitch 20000 is held at 16384; all
// three change flags are set. The rig keeps 100.4, so the next idle tick sees its own word and
// reports no change.
TEST_F(RigTest, JumpToTakesUpAPoseAtOnce) {
  CameraPose pose;
  pose.offsetX = 100.4;
  pose.offsetY = -20;
  pose.heading = 40000;  // wraps
  pose.pitch = 20000;    // held at a quarter turn
  pose.zoom = 128;
  const EyeOutput out = rig.jumpTo(eye, pose);
  EXPECT_EQ(out.eye.offsetX, 100);
  EXPECT_EQ(out.eye.offsetY, -20);
  EXPECT_EQ(out.eye.heading, 40000 - 65536);
  EXPECT_EQ(out.eye.pitch, 16384);
  EXPECT_EQ(out.eye.zoom, 128);
  EXPECT_TRUE(out.positionChanged && out.anglesChanged && out.zoomChanged);
  eye = out.eye;
  const EyeOutput next = tick(keys(0));
  EXPECT_EQ(rig.channel(kChannelX).value, 100.4) << "the rig keeps its own value";
  EXPECT_FALSE(next.positionChanged);
}

}  // namespace
}  // namespace zelto::camera
