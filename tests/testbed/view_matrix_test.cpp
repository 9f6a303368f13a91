// The view matrix composition shared by the stand-in, the module and the program.
#include "common/view_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelto {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ViewMatrix, RowsAreRightUpForward) {
  const ViewMatrix m = composeViewMatrix(0.3, -0.7, 2.1);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double d = 0;
      for (int k = 0; k < 3; ++k) d += m.m[i][k] * m.m[j][k];
      EXPECT_NEAR(i == j ? 1.0 : 0.0, d, 1e-6) << i << j;
    }
    EXPECT_EQ(0.0f, m.m[i][3]);
    EXPECT_EQ(0.0f, m.m[3][i]);
  }
  EXPECT_EQ(1.0f, m.m[3][3]);

  const ViewMatrix right = composeViewMatrix(0, 0, kPi / 2);
  EXPECT_NEAR(1.0, right.m[2][0], 1e-7);  // heading positive turns right
  const ViewMatrix down = composeViewMatrix(0.5, 0, 0);
  EXPECT_NEAR(-std::sin(0.5), down.m[2][1], 1e-7);  // pitch positive looks down
  const ViewMatrix left = composeViewMatrix(0, 0.5, 0);
  EXPECT_NEAR(std::sin(0.5), left.m[0][1], 1e-7);  // bank positive lifts the right side
}

TEST(ViewMatrix, RecordAnglesGoThroughA32BitAngle) {
  EXPECT_DOUBLE_EQ(0, reduceRadiansToSimAngle(0));
  EXPECT_DOUBLE_EQ(0, reduceRadiansToSimAngle(2 * kPi));
  EXPECT_NEAR(1.5 * kPi, reduceRadiansToSimAngle(-0.5 * kPi), 1e-9);
  EXPECT_DOUBLE_EQ(0, reduceRadiansToSimAngle(std::numeric_limits<double>::quiet_NaN()));
  const double step = 2 * kPi / 4294967296.0;
  EXPECT_DOUBLE_EQ(0, reduceRadiansToSimAngle(step * 0.9));  // below one step: truncated

  const ViewMatrix withCamera = viewMatrixFromRecord(0, 0, kPi / 4, 0, 0, 8192, true);
  const ViewMatrix withoutCamera = viewMatrixFromRecord(0, 0, kPi / 4, 0, 0, 8192, false);
  EXPECT_NEAR(1.0, withCamera.m[2][0], 1e-6);
  EXPECT_NEAR(std::sqrt(0.5), withoutCamera.m[2][0], 1e-6);
}

}  // namespace
}  // namespace zelto
