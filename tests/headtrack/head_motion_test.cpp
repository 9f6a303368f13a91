#include "headtrack/head_motion.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zelto::headtrack {
namespace {

HeadTrackSettings tracking() {
  HeadTrackSettings s;
  s.on = true;
  return s;
}

// A head held still at `sample` since `from`, sampled at 120 Hz until `until`.
HeadSamples still(const HeadSample& sample, double from, double until) {
  HeadSamples samples;
  for (double t = from; t <= until + 1e-9; t += 1.0 / 120) samples.push({sample, t});
  return samples;
}

TEST(HeadMotion, EachAxisReachesTheEyeWithItsSignAndUnit) {
  struct Case {
    HeadSample head;
    int layerIndex;   // 0-2 offset, 3-5 angles
    double expected;  // metres or degrees
  } cases[] = {
      {{5, 0, 0, 0, 0, 0}, 0, 0.05},    // right
      {{0, -4, 0, 0, 0, 0}, 1, -0.04},  // down
      {{0, 0, 12, 0, 0, 0}, 2, 0.12},   // forward
      {{0, 0, 0, 30, 0, 0}, 3, 30},     // look right
      {{0, 0, 0, 0, -15, 0}, 4, -15},   // look down
      {{0, 0, 0, 0, 0, 10}, 5, 10},     // tilt right
  };
  for (const Case& c : cases) {
    HeadMotion motion;
    const HeadLayer layer = motion.evaluate(still(c.head, 0, 1), tracking(), 1.005, 0.01);
    const double values[6] = {layer.offset[0], layer.offset[1], layer.offset[2],
                              layer.angles[0], layer.angles[1], layer.angles[2]};
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(i == c.layerIndex ? c.expected : 0, values[i], 1e-12) << c.layerIndex << " " << i;
    }
    EXPECT_EQ(0, layer.angleRates[0]);  // still: no rate
  }
}

TEST(HeadMotion, AxesSwitchedOffOrInvertedAsTheUserChose) {
  HeadTrackSettings s = tracking();
  s.axisOn[kAxisPitch] = false;
  s.inverted[kAxisYaw] = true;
  s.inverted[kAxisZ] = true;
  HeadMotion motion;
  const HeadLayer layer = motion.evaluate(still({0, 0, 10, 20, 20, 20}, 0, 1), s, 1.0, 0.01);
  EXPECT_NEAR(-0.10, layer.offset[2], 1e-12);
  EXPECT_NEAR(-20, layer.angles[0], 1e-12);
  EXPECT_EQ(0, layer.angles[1]);
  EXPECT_NEAR(20, layer.angles[2], 1e-12);
}

TEST(HeadMotion, ATurningHeadGivesItsRateAndIsLedToTheTick) {
  // 60 degrees a second to the right, sampled at 120 Hz; the tick comes 5 ms after the newest.
  HeadSamples samples;
  for (int i = 0; i <= 120; ++i) samples.push({{0, 0, 0, 60.0 * i / 120, 0, 0}, i / 120.0});
  HeadMotion motion;
  const HeadLayer layer = motion.evaluate(samples, tracking(), 1.005, 0.01);
  EXPECT_NEAR(60, layer.angleRates[0], 1e-9);
  EXPECT_NEAR(60.3, layer.angles[0], 1e-9);
  // A head that came in while the tick ran, sampled after the tick's moment: taken back to it.
  EXPECT_NEAR(59.88, HeadMotion().evaluate(samples, tracking(), 0.998, 0.01).angles[0], 1e-9);
  // A late tick is led by no more than the lead's limit, and holds still there.
  const HeadLayer late = HeadMotion().evaluate(samples, tracking(), 1.09, 0.01);
  EXPECT_NEAR(60 + 60 * kMaxLeadSeconds, late.angles[0], 1e-9);
  EXPECT_EQ(0, late.angleRates[0]);
}

TEST(HeadMotion, HeadsStampedAlmostTogetherGiveNoRate) {
  // After a pause, a busy receiver catching up hands on three heads within 50 microseconds.
  HeadSamples samples;
  samples.push({{0, 0, 0, 0, 0, 0}, 0.0});
  samples.push({{0, 0, 0, 10, 0, 0}, 1.0});
  samples.push({{0, 0, 0, 10.33, 0, 0}, 1.00003});
  samples.push({{0, 0, 0, 10.67, 0, 0}, 1.00005});
  const HeadLayer layer = HeadMotion().evaluate(samples, tracking(), 1.02, 0.01);
  EXPECT_NEAR(10.67, layer.angles[0], 0.5) << "led along a slope of thousands of degrees a second";
  EXPECT_EQ(0, layer.angleRates[0]);
}

TEST(HeadMotion, APausedStreamHoldsThenAStoppedOneReturnsToTheCentreSmoothly) {
  HeadSamples samples;
  for (int i = 0; i <= 60; ++i) samples.push({{10, 0, 0, 0.5 * i, 0, 0}, i / 120.0});  // ends at 30 deg, 0.5 s
  HeadMotion motion;
  const double lastAt = 0.5;
  // Held still where the head was led to by its last rate (60 degrees a second) at most.
  const double heldAt = 30 + 60 * kMaxLeadSeconds;
  for (double late : {kMaxLeadSeconds + 0.001, 0.5, kStoppedSeconds}) {
    const HeadLayer paused = motion.evaluate(samples, tracking(), lastAt + late, 0.01);
    EXPECT_NEAR(heldAt, paused.angles[0], 1e-9) << late;
    EXPECT_EQ(0, paused.angleRates[0]) << late;
  }

  double previous = heldAt;
  for (double t = lastAt + kStoppedSeconds; t <= lastAt + kStoppedSeconds + kReturnSeconds + 0.2; t += 0.01) {
    const HeadLayer layer = motion.evaluate(samples, tracking(), t, 0.01);
    EXPECT_LE(layer.angles[0], previous + 1e-12) << t;  // always on the way back
    EXPECT_LE(previous - layer.angles[0], heldAt * 1.5 * 0.01 / kReturnSeconds + 1e-9) << "a jump at " << t;
    EXPECT_LE(layer.angleRates[0], 0) << t;
    previous = layer.angles[0];
  }
  const HeadLayer home = motion.evaluate(samples, tracking(), lastAt + kStoppedSeconds + kReturnSeconds, 0.01);
  EXPECT_EQ(0, home.angles[0]);
  EXPECT_EQ(0, home.offset[0]);
  EXPECT_EQ(0, home.angleRates[0]);
}

TEST(HeadMotion, TheEyeStopsAtTheSeatsLimitsAndNoSamplesIsTheCentre) {
  HeadMotion motion;
  const HeadLayer layer = motion.evaluate(still({-90, 50, 80, 170, -95, 100}, 0, 1), tracking(), 1, 0.01);
  EXPECT_EQ(-kMaxEyeShiftMetres[0], layer.offset[0]);
  EXPECT_EQ(kMaxEyeShiftMetres[1], layer.offset[1]);
  EXPECT_EQ(kMaxEyeShiftMetres[2], layer.offset[2]);
  EXPECT_NEAR(170, layer.angles[0], 1e-12);
  EXPECT_EQ(-kMaxEyePitchDegrees, layer.angles[1]);
  EXPECT_EQ(kMaxEyeRollDegrees, layer.angles[2]);

  const HeadLayer none = HeadMotion().evaluate(HeadSamples{}, tracking(), 5, 0.01);
  EXPECT_EQ(0, none.angles[0]);
  EXPECT_EQ(0, none.offset[2]);
}

TEST(HeadMotion, SmoothingFollowsWithoutOvershootAndSettlesOnTheHead) {
  HeadTrackSettings s = tracking();
  s.smoothingMs = 100;
  HeadMotion motion;
  motion.evaluate(HeadSamples{}, s, 0, 0.01);  // starts at the centre
  const HeadSamples samples = still({0, 0, 0, 20, 0, 0}, 0, 3);
  double previous = 0;
  for (double t = 0.01; t <= 1.0; t += 0.01) {
    const HeadLayer layer = motion.evaluate(samples, s, t, 0.01);
    EXPECT_GT(layer.angles[0], previous);
    EXPECT_LE(layer.angles[0], 20);
    EXPECT_NEAR((20 - layer.angles[0]) / 0.1, layer.angleRates[0], 1e-9);
    previous = layer.angles[0];
  }
  EXPECT_NEAR(20, previous, 0.01);
}

}  // namespace
}  // namespace zelto::headtrack
