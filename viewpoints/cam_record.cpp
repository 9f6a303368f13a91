/*
 * Converts between the stored .cam record (metres or degrees of latitude and longitude, degrees,
 * zoom factor) and the in-memory viewpoint's camera units, using fixed scale factors. Reading
 * checks the name and the pose and drops the record when either is invalid, while out-of-range
 * glide, binding and level fields fall back to defaults. Writing inverts the same scales, and for
 * a static viewpoint it folds the offsets into the stored latitude, longitude and altitude.
 */
#include "viewpoints/cam_record.h"

#include <algorithm>
#include <cmath>

#include "common/flat_earth.h"

namespace zelto {
namespace {

constexpr double kLinearUnitsPerMetre = 256.0;
constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
constexpr double kZoomUnits = 64.0;

// Zoom must be strictly positive, and a NaN zoom fails this comparison too. A static anchor's
// latitude must lie within ±90 degrees, while longitude and altitude are only checked for being
// finite.
bool poseValid(ViewKind kind, const CamRecord& r) {
  for (double v : {r.position[0], r.position[1], r.position[2], r.anglesDeg[0], r.anglesDeg[1],
                   r.anglesDeg[2], r.zoom}) {
    if (!std::isfinite(v)) return false;
  }
  if (!(r.zoom > 0)) return false;
  return kind != ViewKind::Static || (r.position[0] >= -90 && r.position[0] <= 90);
}

}  // namespace

std::optional<Viewpoint> viewpointOfRecord(ViewKind kind, const CamRecord& r) {
  if (!r.name) return std::nullopt;
  Viewpoint v = makeViewpoint(kind);
  // The name is normalised before the emptiness check, so a name that normalises to empty drops
  // the record.
  v.name = normaliseViewpointName(*r.name);
  if (v.name.empty() || !poseValid(kind, r)) return std::nullopt;
  // The stored position becomes the anchor itself, and the offsets keep the values makeViewpoint
  // gave them.
  if (kind == ViewKind::Static) {
    v.pose.anchorLatitudeDeg = r.position[0];
    v.pose.anchorLongitudeDeg = r.position[1];
    v.pose.anchorAltitudeMetres = r.position[2];
  } else {
    v.pose.offsetX = r.position[0] * kLinearUnitsPerMetre;
    v.pose.offsetY = r.position[1] * kLinearUnitsPerMetre;
    v.pose.offsetZ = r.position[2] * kLinearUnitsPerMetre;
  }
  v.pose.heading = r.anglesDeg[0] * kAngleUnitsPerDegree;
  v.pose.pitch = r.anglesDeg[1] * kAngleUnitsPerDegree;
  v.pose.bank = r.anglesDeg[2] * kAngleUnitsPerDegree;
  v.pose.zoom = r.zoom * kZoomUnits;
  // A huge value in the file may not fit the camera's units.
  for (double x : {v.pose.offsetX, v.pose.offsetY, v.pose.offsetZ, v.pose.heading, v.pose.pitch, v.pose.bank,
                   v.pose.zoom}) {
    if (!std::isfinite(x)) return std::nullopt;
  }
  // Curve and easing are taken only as a pair: if either is out of range, both keep
  // makeViewpoint's values.
  if (r.curve < camera::kCurveCount && r.easing < camera::kEasingCount) {
    v.curve = r.curve;
    v.easing = r.easing;
  }
  // snap gives nothing for a duration it cannot use, and that case becomes kDefaultTransitionMs.
  v.transitionMs = kTransitionMsRange.snap(r.transitionMs).value_or(kDefaultTransitionMs);
  if (r.hasKey && input::isValidKeyBinding(r.key)) {
    v.hasKey = true;
    v.key = r.key;
  }
  if (r.hasButton && r.button.button < input::kButtonLimit && r.button.modifiers < input::kModifierLimit) {
    v.hasButton = true;
    v.button = r.button;
  }
  // Static viewpoints keep their default levels. Stored levels past kEffectCount are ignored, and
  // missing ones keep makeViewpoint's values.
  if (kind != ViewKind::Static) {
    const std::size_t n = std::min<std::size_t>(r.levels.size(), kEffectCount);
    for (std::size_t i = 0; i < n; ++i) v.effects.levels[i] = clampEffectLevel(r.levels[i]);
  }
  return v;
}

CamRecord recordOfViewpoint(ViewKind kind, const Viewpoint& v) {
  CamRecord r;
  r.name = v.name;
  if (kind == ViewKind::Static) {
    // The anchor is moved by the offsets converted back to metres; for example, an offsetX of 2560
    // moves it by 10 m. Reading the record back therefore puts the anchor at the moved point.
    const GeoPosition at = offsetGeoPosition(
        {v.pose.anchorLatitudeDeg, v.pose.anchorLongitudeDeg, v.pose.anchorAltitudeMetres},
        v.pose.offsetX / kLinearUnitsPerMetre, v.pose.offsetY / kLinearUnitsPerMetre,
        v.pose.offsetZ / kLinearUnitsPerMetre);
    r.position[0] = at.latitudeDeg;
    r.position[1] = at.longitudeDeg;
    r.position[2] = at.altitudeMetres;
  } else {
    r.position[0] = v.pose.offsetX / kLinearUnitsPerMetre;
    r.position[1] = v.pose.offsetY / kLinearUnitsPerMetre;
    r.position[2] = v.pose.offsetZ / kLinearUnitsPerMetre;
  }
  r.anglesDeg[0] = v.pose.heading / kAngleUnitsPerDegree;
  r.anglesDeg[1] = v.pose.pitch / kAngleUnitsPerDegree;
  r.anglesDeg[2] = v.pose.bank / kAngleUnitsPerDegree;
  r.zoom = v.pose.zoom / kZoomUnits;
  r.curve = v.curve;
  r.easing = v.easing;
  r.transitionMs = v.transitionMs;
  r.hasKey = v.hasKey;
  r.key = v.key;
  r.hasButton = v.hasButton;
  r.button = v.button;
  if (kind != ViewKind::Static) r.levels.assign(v.effects.levels.begin(), v.effects.levels.end());
  return r;
}

}  // namespace zelto
