/*
 * Builds camera frames from view matrices and simulator attitudes, then places the camera with
 * them. An attitude or heading becomes a matrix through composeViewMatrix, and the matrix's rows
 * are read as the right, up and forward axes. composeAxes re-expresses those rows in a parent
 * frame, which placeCamera uses to turn the eye point and the view matrix into a position and axes
 * in the local frame. lookAtAttitude and sightAngles convert between a line of sight and angles,
 * and magnificationFromRaw turns a raw zoom into a factor.
 */
#include "testbed/core/camera_math.h"

#include <algorithm>
#include <cmath>

#include "common/sim_layout.h"
#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
}

Axes axesFromMatrix(const ViewMatrix& m) {
  // Row i, first three columns, is one axis: row 0 gives right, row 1 up and row 2 forward.
  auto row = [&](int i) { return Vec3{m.m[i][0], m.m[i][1], m.m[i][2]}; };
  return {row(0), row(1), row(2)};
}

Axes axesFromSimAttitude(const SimAttitude& a) {
  // Each simulator angle is turned into radians before the matrix is composed from pitch, bank and
  // heading.
  return axesFromMatrix(composeViewMatrix(radiansFromSimAngle(a.pitch),
                                          radiansFromSimAngle(a.bank),
                                          radiansFromSimAngle(a.heading)));
}

Axes headingOnlyAxes(std::uint32_t heading) {
  return axesFromMatrix(composeViewMatrix(0, 0, radiansFromSimAngle(heading)));
}

Vec3 toParentFrame(const Axes& parent, Vec3 local) {
  // Each local component scales the parent's matching axis, so local (0, 0, 1) returns
  // parent.forward unchanged.
  return parent.right * local.x + parent.up * local.y + parent.forward * local.z;
}

Axes composeAxes(const Axes& relative, const Axes& parent) {
  // Each row of `relative` is a vector in `parent`'s frame, so mapping all three rows carries the
  // whole rotation up one level.
  return {toParentFrame(parent, relative.right), toParentFrame(parent, relative.up),
          toParentFrame(parent, relative.forward)};
}

CameraPlacement placeCamera(Vec3 reference, const Axes& frame, Vec3 eye, const ViewMatrix& matrix,
                            double pullBackMetres) {
  CameraPlacement c;
  // The matrix turns the camera within `frame`, so its axes are composed onto `frame` before
  // anything else uses them.
  c.axes = composeAxes(axesFromMatrix(matrix), frame);
  // The eye point is converted out of `frame` before it is added to `reference`. The pull-back
  // then moves along the composed forward axis, so a positive value puts the camera behind its
  // line of sight, and 0 leaves it at the eye.
  c.position = reference + toParentFrame(frame, eye) - c.axes.forward * pullBackMetres;
  return c;
}

SimAttitude lookAtAttitude(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const double horizontal = std::hypot(d.x, d.z);
  // atan2(east, north) measures clockwise from north: a target due east, d = (1, 0, 0), gives 90.
  const double headingDeg = std::atan2(d.x, d.z) * kRadToDeg;
  const double upDeg = std::atan2(d.y, horizontal) * kRadToDeg;
  // The up angle is negated for the simulator's pitch sign. Bank is always 0.
  return {simAngleFromDegrees(-upDeg), 0, simAngleFromDegrees(headingDeg)};
}

Vec3 eyeMetres(Triple16 offset, Triple16 base) {
  const double s = sim::kEyeScale;
  return {(offset.x + base.x) * s, (offset.y + base.y) * s, (offset.z + base.z) * s};
}

SightAngles sightAngles(const Axes& a) {
  SightAngles s;
  s.headingDeg = std::atan2(a.forward.x, a.forward.z) * kRadToDeg;
  // atan2 returns (-180, 180], so adding 360 to negatives maps, for example, -90 to 270.
  if (s.headingDeg < 0) s.headingDeg += 360.0;
  // The clamp keeps asin from returning NaN when rounding pushes the forward component slightly
  // past ±1.
  s.pitchDeg = std::asin(std::clamp(a.forward.y, -1.0, 1.0)) * kRadToDeg;
  // A right axis that dips (right.y negative) gives a positive bank, which is right side down.
  s.bankDeg = std::atan2(-a.right.y, a.up.y) * kRadToDeg;
  return s;
}

double magnificationFromRaw(double rawZoom) {
  // NaN or infinity returns a magnification of 1 without dividing.
  if (!std::isfinite(rawZoom)) return 1.0;
  // A raw value below 1 is raised to 1 before dividing. With 64 units per x, raw 128 gives 2.
  return std::max(rawZoom, 1.0) / kZoomUnitsPerX;
}

}  // namespace zelto::testbed
