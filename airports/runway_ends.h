// A runway's two ends: its centre moved by half its length against its heading (end A, the
// primary end) and along it (end B), at the runway's altitude plus `heightMetres`.
#pragma once

#include <cmath>

#include "airports/airport_records.h"
#include "common/flat_earth.h"

namespace zelto::airports {

struct RunwayEnds {
  GeoPosition a, b;
};

inline RunwayEnds runwayEnds(const RunwayRecord& r, double heightMetres = 0) {
  constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
  const double half = r.length / 2.0;
  const double east = half * std::sin(r.heading * kDegToRad);
  const double north = half * std::cos(r.heading * kDegToRad);
  const GeoPosition centre{r.latitude, r.longitude, r.altitude};
  return {offsetGeoPosition(centre, -east, heightMetres, -north), offsetGeoPosition(centre, east, heightMetres, north)};
}

}  // namespace zelto::airports
