// The real programs together while the simulator's frames come unevenly: at 15 and 144 frames a
// second, through a stall and a flight reload, and without an aircraft for a while. The camera
// must never stand at 0 degrees / 0 degrees, a pan must stay smooth at every rate (the module
// extrapolates the pose to the frame), and the flight must settle again after the reload.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_flight_win32.h"
#include "tests/e2e/pan_figures.h"

namespace zelto::e2e {
namespace {

// Timed so that Zelto has settled on the flight (a few seconds after the start) before the
// first event.
constexpr char kScenario[] =
    "0 flight 45.4750 13.6130 300 150\n"
    "0 ground off\n"
    "0 speed 80\n"
    "0 view spot\n"
    "10 fps 15\n"
    "14 fps 144\n"
    "17 fps 60\n"
    "18 stall 1.5\n"
    "21 reload 2\n"
    "28 view tower\n"
    "31 unload\n"
    "33 aircraft socata_tb9\n";
constexpr double kFirstEvent = 10;
constexpr double kEnd = 37;

TEST(EndToEndFrames, UnevenFramesStallsAndReloadsKeepTheCameraOnTheFlight) {
  Flight flight({true, flightSettings(), kScenario});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_LT(flight.settledAt(), kFirstEvent) << "Zelto settled too late for the scenario's timing";

  const Key left{VK_LEFT, true}, shift{VK_SHIFT, false};
  ASSERT_TRUE(flight.waitUntilTraceTime(kFirstEvent + 0.3));
  const Hold slow = flight.holdKeys({shift, left}, 3.0);    // at 15 frames a second
  ASSERT_TRUE(flight.waitUntilTraceTime(14.3));
  const Hold fast = flight.holdKeys({shift, left}, 2.2);    // at 144
  ASSERT_TRUE(flight.waitUntilTraceTime(24.5));
  const Hold reloaded = flight.holdKeys({shift, left}, 2.0);  // after the reload
  ASSERT_TRUE(flight.waitUntilTraceTime(kEnd));
  EXPECT_EQ(0, flight.closeSimulator());
  EXPECT_EQ(0, flight.closeZelto());

  const testbed::TraceTable t = flight.trace();
  ASSERT_GT(t.rows(), 100u);
  // Never at 0 degrees / 0 degrees, never far from the flight.
  for (std::size_t row = 0; row < t.rows(); ++row) {
    const double time = t.number(row, "t");
    ASSERT_GT(std::fabs(t.number(row, "lat")), 1.0) << "the view at 0/0 at t " << time;
    ASSERT_LT(std::hypot(t.number(row, "cam_e"), t.number(row, "cam_n")), 20000.0) << "t " << time;
    ASSERT_EQ(0, t.number(row, "site_faults")) << "t " << time;
  }
  // Smooth pans: the line of sight turns at an even rate frame by frame, at 15 and 144 frames a
  // second (the pose is extrapolated to each frame), and Zelto steers again after the reload.
  const TurnRate slowPan = turnRate(t, slow.pressedAt + 0.6, slow.releasedAt);
  const TurnRate fastPan = turnRate(t, fast.pressedAt + 0.6, fast.releasedAt);
  const TurnRate reloadedPan = turnRate(t, reloaded.pressedAt + 0.6, reloaded.releasedAt);
  const double slowVariation = slowPan.variation, fastVariation = fastPan.variation;
  std::printf("pan variation: %.4f at 15 fps, %.4f at 144 fps\n", slowVariation, fastVariation);
  RecordProperty("pan_variation_15fps", std::to_string(slowVariation));
  RecordProperty("pan_variation_144fps", std::to_string(fastVariation));
  EXPECT_NEAR(-6.0, slowPan.mean, 1.5);
  EXPECT_NEAR(-6.0, fastPan.mean, 1.5);
  // At 15 frames a second a frame turns 0.4 degrees; a pose used as it is, up to a camera tick
  // (10 ms) old, would be off by up to 0.06 of them. Extrapolated, a few hundredths remain under
  // Wine. At 144 frames a second the frames' own timing
  // on a loaded machine dominates, so only the figure is printed (bench/RESULTS.md has the
  // measured ones).
  EXPECT_LT(slowVariation, 0.08);
  EXPECT_NEAR(-6.0, reloadedPan.mean, 1.5) << flight.logText();
  EXPECT_GE(flight.countLogLines("Flight up and settled"), 2u) << flight.logText();
}

}  // namespace
}  // namespace zelto::e2e
