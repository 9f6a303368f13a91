/*
 * Decides when two camera poses count as the same, and turns the camera's pose into the pose a
 * viewpoint stores. posesEqual checks five things at once: position distance, heading across the
 * wrap, pitch, bank and a zoom ratio. Static poses are compared as places on the earth through
 * staticPosePosition, while the other kinds compare their raw offsets scaled to metres.
 */
#include "viewpoints/viewpoint_pose.h"

#include <algorithm>
#include <cmath>

#include "common/sim_fixed_point.h"

namespace zelto {
namespace {

constexpr double kSamePlaceMetres = 0.01;
constexpr double kSameAngleUnits = 1.0;
constexpr double kSameZoomRatio = 1.001;

// Takes the absolute difference modulo one revolution, then the shorter way round. With a
// revolution of R units, headings 1 and R-1 give d = R-2, and the result is 2.
double headingDifference(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), kAngleUnitsPerRevolution);
  return std::min(d, kAngleUnitsPerRevolution - d);
}

double distanceMetres(ViewKind kind, const CameraPose& a, const CameraPose& b) {
  // Static poses are compared after moving each anchor by its offsets, so that two different
  // anchors naming one place measure zero apart.
  if (kind == ViewKind::Static) {
    const MetreOffset m = metreOffsetOf(staticPosePosition(a), staticPosePosition(b));
    return std::hypot(m.east, m.up, m.north);
  }
  return std::hypot(a.offsetX - b.offsetX, a.offsetY - b.offsetY, a.offsetZ - b.offsetZ) * kMetresPerLinearUnit;
}

bool sameZoom(double a, double b) {
  const double low = std::min(a, b), high = std::max(a, b);
  // A zero, negative or NaN zoom makes a ratio meaningless, so only exact equality counts then.
  // Otherwise 2.0 and 2.001 (ratio 1.0005) are the same zoom, and 2.0 and 2.004 (ratio 1.002) are
  // not.
  if (!(low > 0)) return a == b;
  return high / low <= kSameZoomRatio;
}

}  // namespace

GeoPosition staticPosePosition(const CameraPose& pose) {
  return offsetGeoPosition({pose.anchorLatitudeDeg, pose.anchorLongitudeDeg, pose.anchorAltitudeMetres},
                           pose.offsetX * kMetresPerLinearUnit, pose.offsetY * kMetresPerLinearUnit,
                           pose.offsetZ * kMetresPerLinearUnit);
}

bool posesEqual(ViewKind kind, const CameraPose& a, const CameraPose& b) {
  return distanceMetres(kind, a, b) <= kSamePlaceMetres &&
         headingDifference(a.heading, b.heading) <= kSameAngleUnits &&
         std::fabs(a.pitch - b.pitch) <= kSameAngleUnits && std::fabs(a.bank - b.bank) <= kSameAngleUnits &&
         sameZoom(a.zoom, b.zoom);
}

CameraPose viewpointPoseOf(ViewKind kind, const CameraPose& cameraPose) {
  CameraPose pose = cameraPose;
  // Clearing the anchor means stored interior and exterior poses never carry an earth position.
  if (kind != ViewKind::Static) pose.anchorLatitudeDeg = pose.anchorLongitudeDeg = pose.anchorAltitudeMetres = 0;
  return pose;
}

}  // namespace zelto
