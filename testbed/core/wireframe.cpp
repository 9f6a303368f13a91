/*
 * Projects the scene's local-frame geometry onto the screen with a pinhole camera and collects the
 * visible pieces as 2D lines. Projector rotates each endpoint into the camera's axes and cuts the
 * segment at a near plane half a metre ahead. It then divides by depth with a focal length taken
 * from the field of view and magnification, and clips the result to the viewport. buildWireframe
 * draws the horizon, a ground grid centred on the aircraft, the runway, the tower and optionally
 * the aircraft, in that order. Each helper drops any segment the projector rejects.
 */
#include "testbed/core/wireframe.h"

#include <algorithm>
#include <cmath>

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Points nearer than this would make the divide by depth blow up or flip.
constexpr double kNearMetres = 0.5;
constexpr double kGridSpacingMetres = 250.0;
// Gives 33 lines each way, spanning ±4000 m around the grid centre.
constexpr int kGridHalfLines = 16;
// 72 steps of 5 degrees each.
constexpr int kHorizonSteps = 72;

// Liang-Barsky: cuts the segment to the rectangle; false when nothing is left.
bool clipToRect(double xmin, double ymin, double xmax, double ymax, ScreenLine* l) {
  // The segment is P(t) = P0 + t·(dx, dy), with t kept between t0 and t1 inside [0, 1].
  const double dx = l->x1 - l->x0, dy = l->y1 - l->y0;
  double t0 = 0, t1 = 1;
  // The pairs stand for the left, right, top-of-range-y-min and y-max edges in turn.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {l->x0 - xmin, xmax - l->x0, l->y0 - ymin, ymax - l->y0};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to an edge is rejected only if it lies outside that edge.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // p < 0 enters through the edge and raises t0; otherwise the segment leaves and t1 drops. For
    // example, x from -10 to 10 with xmin 0 gives r = 0.5, so the start moves to x = 0.
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  *l = {l->x0 + t0 * dx, l->y0 + t0 * dy, l->x0 + t1 * dx, l->y0 + t1 * dy, l->kind};
  return true;
}

void add(std::vector<ScreenLine>& out, const Projector& p, Vec3 a, Vec3 b, LineKind kind) {
  ScreenLine l;
  // The kind is overwritten because projectCameraSegment always labels its result Ground.
  if (p.segment(a, b, &l)) {
    l.kind = kind;
    out.push_back(l);
  }
}

void addHorizon(std::vector<ScreenLine>& out, const Projector& p) {
  for (int i = 0; i < kHorizonSteps; ++i) {
    // Unit directions in the horizontal plane, measured from +z toward +x.
    const double a0 = 2 * kPi * i / kHorizonSteps, a1 = 2 * kPi * (i + 1) / kHorizonSteps;
    ScreenLine l;
    if (p.directionSegment({std::sin(a0), 0, std::cos(a0)}, {std::sin(a1), 0, std::cos(a1)}, &l)) {
      l.kind = LineKind::Horizon;
      out.push_back(l);
    }
  }
}

void addGrid(std::vector<ScreenLine>& out, const Projector& p, Vec3 centre, double groundY) {
  // Snapping to a multiple of 250 m keeps the grid fixed to the ground as the aircraft moves; for
  // example, x = 1130 snaps to 1250.
  const double cx = std::round(centre.x / kGridSpacingMetres) * kGridSpacingMetres;
  const double cz = std::round(centre.z / kGridSpacingMetres) * kGridSpacingMetres;
  const double half = kGridHalfLines * kGridSpacingMetres;
  for (int i = -kGridHalfLines; i <= kGridHalfLines; ++i) {
    const double o = i * kGridSpacingMetres;
    // One line runs along z at x offset o and one along x at z offset o, each 8000 m long.
    add(out, p, {cx + o, groundY, cz - half}, {cx + o, groundY, cz + half}, LineKind::Ground);
    add(out, p, {cx - half, groundY, cz + o}, {cx + half, groundY, cz + o}, LineKind::Ground);
  }
}

void addRunway(std::vector<ScreenLine>& out, const Projector& p, const Runway& r) {
  // Heading 0 points along +z and 90 along +x; `across` is the rightward direction. The runway
  // starts at the local origin, at height 0.
  const double h = r.headingDeg * kPi / 180;
  const Vec3 along{std::sin(h), 0, std::cos(h)}, across{std::cos(h), 0, -std::sin(h)};
  const Vec3 end = along * r.lengthMetres;
  const Vec3 side = across * (r.widthMetres / 2);
  // The corners go threshold-left, threshold-right, far-right, far-left, and the % 4 closes the
  // outline.
  const Vec3 c[4] = {side * -1, side, end + side, end - side};
  for (int i = 0; i < 4; ++i) add(out, p, c[i], c[(i + 1) % 4], LineKind::Runway);
  // Dashes are 30 m long with 30 m gaps. For a 200 m runway they run 30–60, 90–120 and 150–180.
  for (double d = 30; d + 30 < r.lengthMetres; d += 60) {  // centreline dashes
    add(out, p, along * d, along * (d + 30), LineKind::Runway);
  }
}

void addTower(std::vector<ScreenLine>& out, const Projector& p, Vec3 eye, double groundY) {
  // Four legs run from ground corners 3 m out to one metre below the eye point; the sign pattern
  // goes around the square.
  const double s = 3.0;
  const Vec3 base{eye.x, groundY, eye.z};
  for (int i = 0; i < 4; ++i) {
    const double dx = (i == 0 || i == 3) ? -s : s, dz = (i < 2) ? -s : s;
    add(out, p, base + Vec3{dx, 0, dz}, Vec3{eye.x + dx, eye.y - 1, eye.z + dz}, LineKind::Tower);
  }
}

// A light aircraft of lines, in its own frame (x right, y up, z forward), metres.
void addAircraft(std::vector<ScreenLine>& out, const Projector& p, const AircraftPlacement& a) {
  // Pairs of segment endpoints in the aircraft's own frame.
  static const Vec3 kLines[][2] = {
      {{0, 0, 4.0}, {0, 0, -5.0}},     {{-5.5, 0.3, 0.5}, {5.5, 0.3, 0.5}},
      {{-5.5, 0.3, 0.5}, {0, 0.3, -0.8}}, {{5.5, 0.3, 0.5}, {0, 0.3, -0.8}},
      {{-1.8, 0, -4.5}, {1.8, 0, -4.5}}, {{0, 0, -4.0}, {0, 1.6, -5.0}},
      {{0, 1.6, -5.0}, {0, 0, -5.0}},    {{0, -1.2, 1.0}, {0, 0, 1.0}},
  };
  for (const auto& l : kLines) {
    // Each endpoint is turned by the aircraft's axes and moved to its position.
    add(out, p, a.position + toParentFrame(a.axes, l[0]), a.position + toParentFrame(a.axes, l[1]),
        LineKind::Aircraft);
  }
}

}  // namespace

Projector::Projector(const CameraPlacement& camera, double magnification, Viewport viewport)
    : camera_(camera), viewport_(viewport) {
  // With 60 degrees this is 30 degrees, in radians.
  const double halfFov = kFieldOfViewDegAt1x * kPi / 360.0;
  // For example, width 800 gives 400 / tan 30° ≈ 692.8 px at 1x. The 1e-3 floor keeps a zero or
  // negative magnification from collapsing or mirroring the picture.
  focalPixels_ = viewport.width / 2.0 / std::tan(halfFov) * std::max(magnification, 1e-3);
}

Vec3 Projector::toCamera(Vec3 d) const {
  return {dot(d, camera_.axes.right), dot(d, camera_.axes.up), dot(d, camera_.axes.forward)};
}

bool Projector::point(Vec3 p, double* x, double* y) const {
  const Vec3 c = toCamera(p - camera_.position);
  // Screen y grows downward, hence the minus in y.
  if (c.z < kNearMetres) return false;
  *x = viewport_.width / 2.0 + focalPixels_ * c.x / c.z;
  *y = viewport_.height / 2.0 - focalPixels_ * c.y / c.z;
  return true;
}

bool Projector::projectCameraSegment(Vec3 a, Vec3 b, ScreenLine* out) const {
  // Both ends behind the near plane means nothing to draw. One end behind is moved along the
  // segment to z = 0.5; for example, a.z = -1.5 and b.z = 2.5 give t = 0.5.
  if (a.z < kNearMetres && b.z < kNearMetres) return false;
  if (a.z < kNearMetres || b.z < kNearMetres) {
    const double t = (kNearMetres - a.z) / (b.z - a.z);
    const Vec3 cut = a + (b - a) * t;
    (a.z < kNearMetres ? a : b) = cut;
  }
  const double cx = viewport_.width / 2.0, cy = viewport_.height / 2.0;
  *out = {cx + focalPixels_ * a.x / a.z, cy - focalPixels_ * a.y / a.z,
          cx + focalPixels_ * b.x / b.z, cy - focalPixels_ * b.y / b.z, LineKind::Ground};
  // Clips to the last pixel index, width - 1 by height - 1.
  return clipToRect(0, 0, viewport_.width - 1, viewport_.height - 1, out);
}

bool Projector::segment(Vec3 a, Vec3 b, ScreenLine* out) const {
  return projectCameraSegment(toCamera(a - camera_.position), toCamera(b - camera_.position), out);
}

bool Projector::directionSegment(Vec3 a, Vec3 b, ScreenLine* out) const {
  // Directions at infinity: scaled far out, the camera's position no longer matters.
  constexpr double kFar = 1e7;
  // Directions are only rotated, never offset by the camera position, and pushed 1e7 m out.
  return projectCameraSegment(toCamera(a * kFar), toCamera(b * kFar), out);
}

std::vector<ScreenLine> buildWireframe(const Projector& projector, const Scene& scene,
                                       const AircraftPlacement& aircraft, bool drawAircraft) {
  std::vector<ScreenLine> lines;
  // The local frame's origin is the runway threshold, so ground height is measured from its
  // altitude.
  const double groundY = scene.groundElevationMetres - scene.runway.threshold.altitudeMetres;
  addHorizon(lines, projector);
  addGrid(lines, projector, aircraft.position, groundY);
  addRunway(lines, projector, scene.runway);
  addTower(lines, projector, localFromGeo(scene.runway.threshold, scene.tower), groundY);
  if (drawAircraft) addAircraft(lines, projector, aircraft);
  return lines;
}

}  // namespace zelto::testbed
