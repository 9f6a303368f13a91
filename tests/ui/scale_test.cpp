/*
 * Checks the pure scale arithmetic: the factor taken from a screen height and work area, how
 * lengths and font heights round at a factor, and where a window lands in its work area. No screen
 * is involved, so every expectation is a fixed number.
 */
#include <gtest/gtest.h>

#include "ui/scale.h"

namespace zelto::ui {
namespace {

TEST(ScaleFactor, FollowsScreenAndWorkArea) {
  struct Case {
    int screenHeight;
    Rect workArea;
    double factor;
  };
  // The middle case is 1080 × 0.586 / 1800 ≈ 0.352. In the fourth, 0.96 × 800 / 1800 ≈ 0.427
  // rules, although the 2160 screen alone would give more than the ceiling.
  const Case cases[] = {
      {768, {0, 0, 1366, 728}, 0.3},                    // the floor
      {2160, {0, 0, 3840, 2120}, 0.625},                // the ceiling
      {1080, {0, 0, 1920, 1040}, 1080 * 0.586 / 1800},  // between
      {2160, {0, 0, 1000, 800}, 0.96 * 800 / 1800},     // a small work area rules
      {2160, {0, 0, 400, 300}, 0.3},                    // never below the floor
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(computeScaleFactor({c.screenHeight, c.workArea}), c.factor) << c.screenHeight;
}

TEST(ScaleFactor, LengthsRoundHalfAwayFromZero) {
  // 5 × 0.5 = 2.5 goes to 3, and −2.5 goes to −3.
  EXPECT_EQ(scaleLength(5, 0.5), 3);
  EXPECT_EQ(scaleLength(-5, 0.5), -3);
  EXPECT_EQ(scaleLength(25, 0.3), 8);
  EXPECT_EQ(scaleLength(2000, 0.625), 1250);
}

TEST(ScaleFactor, FontHeightsNeverBelowNinePixels) {
  EXPECT_EQ(fontPixelHeight(FontId::Table, 0.3), 9);    // 24 x 0.3 = 7.2
  EXPECT_EQ(fontPixelHeight(FontId::Body, 0.3), 9);     // exactly 9
  EXPECT_EQ(fontPixelHeight(FontId::Section, 0.3), 10); // 34 x 0.3 = 10.2
  EXPECT_EQ(fontPixelHeight(FontId::Splash, 0.3), 22);  // 21.6
  EXPECT_EQ(fontPixelHeight(FontId::Body, 0.625), 19);  // 18.75
  EXPECT_EQ(fontPixelHeight(FontId::Title, 0.625), 24); // 23.75
  EXPECT_TRUE(kFontStyles[1].bold && !kFontStyles[2].bold && kFontStyles[11].designHeight == 72);
}

TEST(ScaleFactor, WindowCentredOrAtTheWorkAreaEdge) {
  // (1366 − 600) / 2 = 383 across and 40 + (728 − 540) / 2 = 134 down. The second window is larger
  // than its work area, so it sits at the area's top-left corner.
  EXPECT_EQ(centredInWorkArea({600, 540}, {0, 40, 1366, 728}), (Rect{383, 134, 600, 540}));
  EXPECT_EQ(centredInWorkArea({1250, 1125}, {100, 40, 1000, 900}), (Rect{100, 40, 1250, 1125}));
}

}  // namespace
}  // namespace zelto::ui
