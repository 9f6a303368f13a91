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

TEST(ShowingViewTest, OnlyTheCockpitAndSpotViewsStandOnTheAircraft) {
  for (std::uint32_t mode = 0; mode < sim::kViewModeCount; ++mode) {
    EXPECT_EQ(mode == 1 || mode == sim::kModeCockpit || mode == sim::kModeSpot, viewPositionIsAircrafts(mode))
        << mode;
  }
}

}  // namespace
}  // namespace zelto::module
