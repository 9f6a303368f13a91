// The pinhole projection and the picture's content.
#include "testbed/core/wireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "testbed/core/sim_forms.h"

namespace zelto::testbed {
namespace {

// An 800 × 600 viewport, so the screen centre is (400, 300).
constexpr Viewport kView{800, 600};

// Builds a camera from heading and pitch in degrees with zero bank. The SimAttitude initialiser
// takes pitch, bank and heading in that order.
CameraPlacement cameraAt(Vec3 position, double headingDeg = 0, double pitchDeg = 0) {
  CameraPlacement c;
  c.position = position;
  c.axes = axesFromSimAttitude({simAngleFromDegrees(pitchDeg), 0, simAngleFromDegrees(headingDeg)});
  return c;
}

// A point straight ahead projects to the centre. Moving it sideways by 100·tan(30 degrees) at 100
// ahead lands it on x = 800, so factor 1 spans 60 degrees across the width. A point behind the
// camera (z = -5) is rejected. Factor 2 doubles every offset from the centre.
TEST(Wireframe, ProjectsThroughThePinhole) {
  const Projector p(cameraAt({0, 10, 0}), 1.0, kView);
  double x = 0, y = 0;
  ASSERT_TRUE(p.point({0, 10, 100}, &x, &y));
  EXPECT_DOUBLE_EQ(400, x);
  EXPECT_DOUBLE_EQ(300, y);
  ASSERT_TRUE(p.point({100 * std::tan(30 * 3.14159265358979323846 / 180), 10, 100}, &x, &y));
  EXPECT_NEAR(800, x, 1e-6);  // half the field of view reaches the edge
  EXPECT_FALSE(p.point({0, 10, -5}, &x, &y));

  const Projector zoomed(cameraAt({0, 10, 0}), 2.0, kView);
  ASSERT_TRUE(zoomed.point({10, 20, 100}, &x, &y));
  double x1 = 0, y1 = 0;
  p.point({10, 20, 100}, &x1, &y1);
  EXPECT_NEAR(2 * (x1 - 400), x - 400, 1e-9);
  EXPECT_NEAR(2 * (y1 - 300), y - 300, 1e-9);
}

// A segment wholly behind the camera gives no line. One that crosses the near plane is cut there
// and kept within 0..height-1. Its x stays 400 because the segment lies at x = 0. A segment far
// above the top edge gives no line.
TEST(Wireframe, CutsSegmentsAtTheNearPlaneAndTheEdges) {
  const Projector p(cameraAt({}), 1.0, kView);
  ScreenLine l;
  EXPECT_FALSE(p.segment({0, 0, -10}, {1, 0, -1}, &l));
  ASSERT_TRUE(p.segment({0, -1, -10}, {0, -1, 10}, &l));  // passes under the camera
  EXPECT_GE(std::min(l.y0, l.y1), 0);
  EXPECT_LE(std::max(l.y0, l.y1), kView.height - 1);
  EXPECT_DOUBLE_EQ(400, l.x0);
  EXPECT_FALSE(p.segment({-1000, 500, 10}, {1000, 500, 10}, &l));  // far above the top edge
}

// For a level camera, the horizon projects to the centre row (y = 300) at both 2 m and 3000 m,
// turned 30 degrees. Pitching 10 degrees nose-down moves it above the centre, to a smaller y.
TEST(Wireframe, HorizonIsLevelAtEyeHeightWhateverTheAltitude) {
  for (double altitude : {2.0, 3000.0}) {
    const Projector p(cameraAt({0, altitude, 0}, 30), 1.0, kView);
    std::vector<ScreenLine> lines = buildWireframe(p, standInScene(), {}, false);
    int horizon = 0;
    for (const ScreenLine& l : lines) {
      if (l.kind != LineKind::Horizon) continue;
      ++horizon;
      EXPECT_NEAR(300, l.y0, 1e-6);
      EXPECT_NEAR(300, l.y1, 1e-6);
    }
    EXPECT_GT(horizon, 0);
  }
  const Projector down(cameraAt({0, 100, 0}, 0, 10), 1.0, kView);  // nose down: horizon rises
  for (const ScreenLine& l : buildWireframe(down, standInScene(), {}, false)) {
    if (l.kind == LineKind::Horizon) {
      EXPECT_LT(l.y0, 300);
    }
  }
}

TEST(Wireframe, ShowsTheRunwayAndTheAircraftOnlyWhenAsked) {
  const Scene& scene = standInScene();
  // Behind and above the threshold, looking along the runway.
  const Projector p(cameraAt({-100 * std::sin(150 * 3.14159265358979323846 / 180), 30,
                              -100 * std::cos(150 * 3.14159265358979323846 / 180)},
                             scene.runway.headingDeg, 5),
                    1.0, kView);
  // The aircraft sits 2 m up at the origin on the runway heading of 150 degrees. The camera stands
  // 100 m behind it along that heading, 30 m up and 5 degrees nose-down. The last buildWireframe
  // argument decides whether the aircraft's lines are drawn.
  const AircraftPlacement aircraft{{0, 2, 0}, axesFromSimAttitude({0, 0, simAngleFromDegrees(150)})};
  auto count = [](const std::vector<ScreenLine>& lines, LineKind kind) {
    return std::count_if(lines.begin(), lines.end(), [&](const ScreenLine& l) { return l.kind == kind; });
  };
  const std::vector<ScreenLine> outside = buildWireframe(p, scene, aircraft, true);
  EXPECT_GE(count(outside, LineKind::Runway), 4);
  EXPECT_GT(count(outside, LineKind::Aircraft), 0);
  EXPECT_GT(count(outside, LineKind::Ground), 0);
  EXPECT_EQ(0, count(buildWireframe(p, scene, aircraft, false), LineKind::Aircraft));
}

}  // namespace
}  // namespace zelto::testbed
