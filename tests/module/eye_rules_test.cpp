/*
 * Tests the predicates that decide whether a stored view still matches the live eye. The eye
 * position must equal (offset + base) * scale to within a few billionths, position tolerance
 * widens with velocity, and angles are compared as 16-bit values across the wrap. NaN never
 * matches.
 */
#include "module/eye_rules.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

TEST(EyeRules, EyeRecordMustEqualTheViewsOffsets) {
  const std::int16_t offset[3] = {10, -20, 300};
  const std::int16_t base[3] = {0, 256, -512};
  const double scale = 1.0 / 256;
  // Traced: (10 + 0) / 256, (-20 + 256) / 256 = 236 / 256, and (300 - 512) / 256 = -212 / 256.
  double eye[3] = {10 / 256.0, 236 / 256.0, -212 / 256.0};
  EXPECT_TRUE(eyeRecordMatchesView(eye, offset, base, scale));
  eye[1] += 0.9e-9;
  EXPECT_TRUE(eyeRecordMatchesView(eye, offset, base, scale));
  // After 0.9e-9 passes, the total of 2.9e-9 fails, so the tolerance lies between the two.
  eye[1] += 2e-9;
  EXPECT_FALSE(eyeRecordMatchesView(eye, offset, base, scale));
  eye[1] = std::nan("");
  EXPECT_FALSE(eyeRecordMatchesView(eye, offset, base, scale));
}

TEST(EyeRules, PositionToleranceGrowsWithVelocity) {
  const std::int16_t eyeOffset[3] = {100, 0, -50};
  const double still[3] = {0, 0, 0};
  // One unit off on x and y is within the tolerance at rest.
  const double onEye[3] = {101, -1, -50};
  EXPECT_TRUE(positionAgreesWithEye(onEye, still, eyeOffset));
  // The user moved the eye by 3 units: the pose no longer applies.
  const double moved[3] = {103, 0, -50};
  EXPECT_FALSE(positionAgreesWithEye(moved, still, eyeOffset));
  const double fast[3] = {-20, 0, 0};
  EXPECT_TRUE(positionAgreesWithEye(moved, fast, eyeOffset));  // 1 + 0.1 x 20 = 3
}

TEST(EyeRules, HeadingComparedAcrossTheWrap) {
  // The result is the first angle minus the second, wrapped: 32767 - (-32767) = 65534 becomes -2,
  // and a half turn of 32768 comes out as -32768.
  EXPECT_DOUBLE_EQ(-2.0, wrappedAngleDifference(32767.0, -32767.0));
  EXPECT_DOUBLE_EQ(2.0, wrappedAngleDifference(-32767.0, 32767.0));
  EXPECT_DOUBLE_EQ(-32768.0, wrappedAngleDifference(32768.0, 0.0));
  const double rates[3] = {0, 0, 0};
  const std::int16_t stored[3] = {-32768, 100, -100};
  // Differences from the stored values: heading 32767.5 against -32768 wraps to -0.5, pitch is 0.9
  // and bank is -1. All of these agree at rest, while a pitch difference of 2 does not.
  const double angles[3] = {32767.5, 100.9, -101};
  EXPECT_TRUE(anglesAgreeWithView(angles, rates, stored));
  const double pitchOff[3] = {32767.5, 102, -100};
  EXPECT_FALSE(anglesAgreeWithView(pitchOff, rates, stored));
  const double nanHeading[3] = {std::nan(""), 100, -100};
  EXPECT_FALSE(anglesAgreeWithView(nanHeading, rates, stored));
}

}  // namespace
}  // namespace zelto::module
