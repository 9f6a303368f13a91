/*
 * Tests `substitutedZoom`, which replaces the simulator's raw zoom with the program's requested
 * zoom scaled by a multiplier m, or else returns the raw zoom unchanged. `agreeing()` sets up a
 * case where every rule holds. The tests then move one input at a time to show the edges of each
 * rule: the reference and the simulator's zoom within 1 of each other, the requested zoom within
 * 2.5 of the reference, a positive finite m, and the scaled zoom within 2m + 1 of the raw zoom.
 */
#include "module/zoom_rule.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

// m = -(-64 / 2 x 0.5) = 16; the program asks for 65 against the simulator's 64.
ZoomInputs agreeing() {
  ZoomInputs in{};
  in.rawZoom = 1030.0f;
  in.poseFresh = true;
  in.poseZoom = 65.0f;
  in.poseSimZoom = 64;
  in.zoomReference = 64;
  in.zoomNumerator = -64;
  in.zoomDenominator = 2;
  in.zoomFactor = 0.5f;
  return in;
}

TEST(ZoomRule, SubstitutesWithinTheRules) {
  // The baseline gives 65 × 16 = 1040, 10 above the raw 1030, which lies within the allowed 2 × 16
  // + 1 = 33.
  EXPECT_FLOAT_EQ(1040.0f, substitutedZoom(agreeing()));
  ZoomInputs in = agreeing();
  in.zoomReference = 65;  // r - simZoom = 1
  EXPECT_FLOAT_EQ(1040.0f, substitutedZoom(in));
  in = agreeing();
  // These are the limits themselves: 66.5 × 16 = 1064, and a raw zoom of 1031 lies exactly 33
  // below it, so both bounds are inclusive.
  in.poseZoom = 66.5f;  // |c - r| = 2.5
  in.rawZoom = 1064.0f - 33.0f;  // |c m - z| = 2m + 1
  EXPECT_FLOAT_EQ(1064.0f, substitutedZoom(in));
}

TEST(ZoomRule, KeepsTheSimulatorsZoomOutsideTheRules) {
  struct Case {
    const char* what;
    void (*change)(ZoomInputs&);
  } cases[] = {
      {"stale pose", [](ZoomInputs& in) { in.poseFresh = false; }},
      {"no reference", [](ZoomInputs& in) { in.zoomReference = 0; }},
      {"no denominator", [](ZoomInputs& in) { in.zoomDenominator = 0; }},
      {"reference moved by 2", [](ZoomInputs& in) { in.zoomReference = 66; in.poseZoom = 66; }},
      {"reference moved by -2", [](ZoomInputs& in) { in.poseSimZoom = 66; }},
      {"zoom far from reference", [](ZoomInputs& in) { in.poseZoom = 66.6f; }},
      {"negative product", [](ZoomInputs& in) { in.zoomNumerator = 64; }},
      {"zero product", [](ZoomInputs& in) { in.zoomFactor = 0; }},
      {"NaN factor", [](ZoomInputs& in) { in.zoomFactor = std::nanf(""); }},
      {"NaN pose zoom", [](ZoomInputs& in) { in.poseZoom = std::nanf(""); }},
      {"too far from the raw zoom", [](ZoomInputs& in) { in.rawZoom = 1040.0f - 33.5f; }},
  };
  for (const Case& c : cases) {
    ZoomInputs in = agreeing();
    c.change(in);
    // The comparison is exact, because a refused case must return the raw value itself and not a
    // recomputed one.
    EXPECT_EQ(in.rawZoom, substitutedZoom(in)) << c.what;
  }
}

}  // namespace
}  // namespace zelto::module
