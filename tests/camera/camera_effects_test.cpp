// The effects in the camera tick: taken off the eye before the rig looks, laid on after it,
// carried into the pose record, and never left behind in a view the camera has left.
#include <cmath>

#include <gtest/gtest.h>

#include "camera/camera_engine.h"
#include "common/sim_variables.h"
#include "tests/camera/fake_ports.h"
#include "tests/support/log_capture.h"

namespace zelto::camera {
namespace {

using testing::FakeInput;
using testing::FakeSimulator;

constexpr double kSecondsPerCount = 1e-4;
constexpr std::int64_t kCountsPerTick = 100;  // 10 ms

class CameraEffectsTest : public ::testing::Test {
 protected:
  CameraEffectsTest() {
    EffectLevelsRecord levels;
    levels.aircraft[0] = levels.aircraft[1] = EffectLevels{};
    engine.setEffectLevels(levels);
    values[kVarGForce] = 1;
    values[kVarOnGround] = 1;
  }
  void setLevel(ViewKind kind, Effect effect, std::uint8_t level) {
    EffectLevelsRecord record = engine.readEffectLevels();
    record.aircraft[kind == ViewKind::Exterior ? 1 : 0][effect] = level;
    engine.setEffectLevels(record);
  }
  // One tick with two samples of `values` taken during it.
  void tick(bool final = false) {
    for (int k = 1; k <= 2; ++k) {
      VariableSample s{};
      s.timestamp = now + k * kCountsPerTick / 2;
      std::copy(std::begin(values), std::end(values), s.values);
      sim.samples.push_back(s);
    }
    now += kCountsPerTick;
    engine.tick(now, ticks++ == 0, final, 0.01);
  }
  void ticksFor(double seconds) {
    for (int i = 0; i < std::lround(seconds / 0.01); ++i) tick();
  }
  // A landing at 3 m/s after a second in the air.
  void land() {
    values[kVarOnGround] = 0;
    values[kVarVerticalSpeed] = -3 / 0.00508;
    ticksFor(1);
    values[kVarOnGround] = 1;
    values[kVarVerticalSpeed] = 0;
    tick();
    tick();
  }

  test::LogCapture log;
  FakeSimulator sim;
  FakeInput input;
  CameraEngine engine{sim, input, kSecondsPerCount};
  double values[kVariableCount] = {};
  std::int64_t now = 1'000'000;
  int ticks = 0;
};

TEST_F(CameraEffectsTest, ZeroLevelsWriteNothingBeyondTheRig) {
  ticksFor(2);
  const int offsets = sim.offsetWrites, angles = sim.angleWrites;
  land();
  values[kVarEngine1Rpm] = values[kVarProp1Rpm] = 2400;
  values[kVarEngine1Combustion] = 1;
  values[kVarNumberOfEngines] = 1;
  ticksFor(1);
  EXPECT_EQ(sim.offsetWrites, offsets);
  EXPECT_EQ(sim.angleWrites, angles);
  for (const Oscillator& o : sim.poses.back().oscillators) EXPECT_EQ(o.frequency, 0);
}

TEST_F(CameraEffectsTest, EffectsRideOnTheEyeAndThePoseButNotInTheRig) {
  setLevel(ViewKind::Interior, Effect::Touchdown, 100);
  setLevel(ViewKind::Interior, Effect::EngineVibration, 50);
  values[kVarNumberOfEngines] = 1;
  values[kVarEngine1Rpm] = values[kVarProp1Rpm] = 2400;
  values[kVarEngine1Combustion] = 1;
  ticksFor(2);
  land();
  // The head dips; the pose carries the same eye offset, and the engine's buzz.
  const std::int16_t dipped = sim.view.eyeOffset[1];
  EXPECT_LT(dipped, -2);
  const PoseRecord& pose = sim.poses.back();
  EXPECT_NEAR(pose.position[1], dipped, 1.0);
  EXPECT_FLOAT_EQ(pose.oscillators[0].frequency, 40.0f);
  EXPECT_GT(std::fabs(pose.oscillators[1].sinOffset[1]), 0);
  // The rig never adopts the dip: once the springs settle, the eye is back where it was.
  ticksFor(3);
  EXPECT_EQ(sim.view.eyeOffset[1], 0);
  EXPECT_EQ(engine.readStatus().pose.offsetY, 0);
}

TEST_F(CameraEffectsTest, SwitchingToSpotLeavesNoOffsetBehind) {
  setLevel(ViewKind::Interior, Effect::Touchdown, 100);
  setLevel(ViewKind::Interior, Effect::HorizonHold, 100);
  values[kVarBankDegrees] = 30;
  ticksFor(2);
  land();
  ASSERT_LT(sim.view.eyeOffset[1], -2);
  ASSERT_NE(sim.view.eyeAngles[2], 0);
  // The simulator now shows the spot view; the cockpit view gets the rig's own eye back.
  const SimulatorViewState cockpit = sim.view;
  sim.view.viewMode = 4;
  sim.view.viewAddress = 0x2000;
  tick();
  ASSERT_EQ(sim.otherViews.count(cockpit.viewAddress), 1u);
  const SimulatorViewState& restored = sim.otherViews[cockpit.viewAddress];
  EXPECT_EQ(restored.eyeOffset[1], 0);
  EXPECT_EQ(restored.eyeAngles[2], 0);
  // The spot view (no effects at its levels) holds the rig's pose alone.
  const CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.viewKind, 2u);
  EXPECT_EQ(sim.view.eyeOffset[1], status.pose.offsetY);
  EXPECT_EQ(sim.view.eyeOffset[2], status.pose.offsetZ);
  ticksFor(0.5);
  EXPECT_EQ(sim.view.eyeOffset[1], engine.readStatus().pose.offsetY);
}

TEST_F(CameraEffectsTest, AnEnteredViewpointBringsItsOwnLevels) {
  EffectLevelsRecord record = engine.readEffectLevels();
  record.selected[0].known = true;
  record.selected[0].ref[0] = 11;
  record.selected[0].levels[Effect::HorizonHold] = 100;
  engine.setEffectLevels(record);
  values[kVarBankDegrees] = 30;
  ticksFor(3);
  EXPECT_EQ(sim.view.eyeAngles[2], 0) << "the aircraft's levels: no hold";
  const ViewpointRef ref = {1, 11, 0, 0};
  engine.requestViewpoint(ref, CameraPose{0, 0, 0, 0, 0, 0, 64}, Curve::Instant, Easing::In, 1000,
                          ViewKind::Interior);
  ticksFor(3);
  // Banked left, the camera leans right against it (the eye counts bank left as positive).
  EXPECT_LT(sim.view.eyeAngles[2], -0.5 * 0.28 * 30 * 65536 / 360);
  EXPECT_EQ(levelsInUse(record, ViewKind::Exterior, 1, {11, 0, 0}), record.aircraft[1]);
}

TEST_F(CameraEffectsTest, TheFinalTickGivesTheRigItsEyeBack) {
  setLevel(ViewKind::Interior, Effect::HorizonHold, 100);
  values[kVarBankDegrees] = -40;
  ticksFor(3);
  ASSERT_NE(sim.view.eyeAngles[2], 0);
  tick(true);
  EXPECT_EQ(sim.view.eyeAngles[2], 0);
}

TEST_F(CameraEffectsTest, TheHeadTurnsTheEyeInTheCockpitAndTheRigNeverAdoptsIt) {
  headtrack::HeadTrackSettings head;
  head.on = true;
  engine.setHeadTracking(head);
  ticksFor(1);
  // A head turned 10 degrees right and leaning 5 cm forward, held still, sampled every tick.
  auto headTick = [&] {
    engine.takeHeadSample({{0, 0, 5, 10, 0, 0}, static_cast<double>(now) * kSecondsPerCount});
    tick();
  };
  for (int i = 0; i < 5; ++i) headTick();
  EXPECT_EQ(sim.view.eyeAngles[0], std::lround(10 * 65536.0 / 360));
  EXPECT_EQ(sim.view.eyeOffset[2], std::lround(0.05 * 256));
  EXPECT_EQ(engine.readStatus().pose.heading, 0) << "the rig's own pose";
  EXPECT_NEAR(sim.poses.back().angles[0], 10 * 65536.0 / 360, 1);
  // In the spot view the head is not followed unless the user asked for it.
  sim.view.viewMode = 4;
  sim.view.viewAddress = 0x2000;
  for (int i = 0; i < 3; ++i) headTick();
  EXPECT_EQ(sim.view.eyeAngles[0], engine.readStatus().pose.heading);
  head.exterior = true;
  engine.setHeadTracking(head);
  for (int i = 0; i < 3; ++i) headTick();
  EXPECT_EQ(sim.view.eyeAngles[0], engine.readStatus().pose.heading + std::lround(10 * 65536.0 / 360));
  // Switched off: the eye is the rig's again.
  head.on = false;
  engine.setHeadTracking(head);
  tick();
  EXPECT_EQ(sim.view.eyeAngles[0], engine.readStatus().pose.heading);
}

}  // namespace
}  // namespace zelto::camera
