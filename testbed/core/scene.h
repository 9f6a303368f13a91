// The stand-in's small world: one runway and a tower on a flat ground, and the local frame the
// renderer works in (metres east, up and north of the runway's threshold).
#pragma once

#include "common/flat_earth.h"

namespace zelto::testbed {

struct Vec3 {  // x east (or right), y up, z north (or forward)
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Runway {
  GeoPosition threshold;  // centre of the threshold, on the ground
  double headingDeg;
  double lengthMetres;
  double widthMetres;
};

struct Scene {
  Runway runway;
  GeoPosition tower;  // the tower view's eye point
  double groundElevationMetres;
};

// The stand-in's scene: a 1200 m runway at 45.475 N 13.613 E, heading 150, elevation 2 m, with
// the tower 250 m east-north-east of its middle, 20 m up.
const Scene& standInScene();

// Metres east, up and north of `origin` (flat earth; the longitude difference is wrapped).
Vec3 localFromGeo(const GeoPosition& origin, const GeoPosition& position);

}  // namespace zelto::testbed
