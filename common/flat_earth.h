// Flat-earth conversion between a geographic position and metre offsets from it.
//
// One degree of latitude is 111130.5555... m everywhere; one degree of longitude is
// 111319.4444... m at the equator, shrinking with cos(latitude), floored at 1e-9 so that the poles
// never divide by zero. Longitudes are kept in [-180, 180).
#pragma once

#include <algorithm>
#include <cmath>

#include "common/sim_layout.h"

namespace zelto {

struct GeoPosition {
  double latitudeDeg = 0;
  double longitudeDeg = 0;
  double altitudeMetres = 0;
};

// Wraps a longitude into [-180, 180).
inline double wrapLongitudeDeg(double longitudeDeg) {
  double r = std::fmod(longitudeDeg + 180.0, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;  // a tiny negative remainder rounds up to 360
  return r - 180.0;
}

inline double metresPerDegreeLongitude(double latitudeDeg) {
  constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
  return sim::kMetresPerDegreeLongitude * std::max(std::cos(latitudeDeg * kDegToRad), 1e-9);
}

// The position `east`, `up` and `north` metres away from `origin`.
inline GeoPosition offsetGeoPosition(const GeoPosition& origin, double eastMetres, double upMetres,
                                     double northMetres) {
  GeoPosition p;
  p.latitudeDeg = origin.latitudeDeg + northMetres / sim::kMetresPerDegreeLatitude;
  p.longitudeDeg =
      wrapLongitudeDeg(origin.longitudeDeg + eastMetres / metresPerDegreeLongitude(origin.latitudeDeg));
  p.altitudeMetres = origin.altitudeMetres + upMetres;
  return p;
}

// The metres east, up and north of `origin` at which `position` lies; the inverse of
// offsetGeoPosition (longitude measured the short way round).
struct MetreOffset {
  double east = 0, up = 0, north = 0;
};
inline MetreOffset metreOffsetOf(const GeoPosition& origin, const GeoPosition& position) {
  MetreOffset m;
  m.east = wrapLongitudeDeg(position.longitudeDeg - origin.longitudeDeg) * metresPerDegreeLongitude(origin.latitudeDeg);
  m.up = position.altitudeMetres - origin.altitudeMetres;
  m.north = (position.latitudeDeg - origin.latitudeDeg) * sim::kMetresPerDegreeLatitude;
  return m;
}

}  // namespace zelto
