#include "module/view_showing.h"

#include <gtest/gtest.h>

#include "common/sim_layout.h"

namespace zelto::module {
namespace {

TEST(ShowingViewTest, AViewShowsSinceItsModeOrObjectLastChanged) {
  ShowingView showing;
  EXPECT_EQ(100, showing.observe(0x1000, sim::kModeCockpit, 100));
  EXPECT_EQ(100, showing.observe(0x1000, sim::kModeCockpit, 200));
  EXPECT_EQ(300, showing.observe(0x1000, sim::kModeTower, 300)) << "another mode";
  EXPECT_EQ(300, showing.observe(0x1000, sim::kModeTower, 400));
  EXPECT_EQ(500, showing.observe(0x2000, sim::kModeTower, 500)) << "another view object";
  EXPECT_EQ(600, showing.observe(0x1000, sim::kModeTower, 600)) << "and back";

  EXPECT_FALSE(poseMeantForView(599, 600));
  EXPECT_TRUE(poseMeantForView(600, 600));
}

// The tower keeps a late pose while the simulator draws only a few frames with it (a machine that
// stalled as a whole), and while it is at most two seconds old (a program held up for a moment); it
// lets go of a pose both older and shown longer (a program that stopped).
TEST(TowerPoseHoldTest, KeepsALatePoseAndLetsGoOfAStoppedProgramsPose) {
  TowerPoseHold hold;
  constexpr int kLast = TowerPoseHold::kFrames;
  constexpr double kOld = TowerPoseHold::kSeconds;
  EXPECT_FALSE(hold.keeps(50, 0.3)) << "a program never seen keeping up is not held";
  EXPECT_FALSE(hold.keeps(60, 0.3));
  EXPECT_TRUE(hold.keeps(70, 0.1));
  for (int frame = 1; frame <= 3 * kLast; ++frame) EXPECT_TRUE(hold.keeps(100, kOld - 0.1)) << frame;
  for (int frame = 1; frame < kLast; ++frame) EXPECT_TRUE(hold.keeps(200, 5.0)) << "frame " << frame;
  EXPECT_FALSE(hold.keeps(200, 5.0)) << "the same pose on frame " << kLast;
  EXPECT_FALSE(hold.keeps(200, kOld + 0.01));
  EXPECT_TRUE(hold.keeps(200, 0.2)) << "young again: a pose rewritten with the same stamp";
  EXPECT_TRUE(hold.keeps(300, 5.0)) << "a new pose: the count starts again";
}

TEST(ShowingViewTest, OnlyTheCockpitAndSpotViewsStandOnTheAircraft) {
  for (std::uint32_t mode = 0; mode < sim::kViewModeCount; ++mode) {
    EXPECT_EQ(mode == 1 || mode == sim::kModeCockpit || mode == sim::kModeSpot, viewPositionIsAircrafts(mode))
        << mode;
  }
}

}  // namespace
}  // namespace zelto::module
