/*
 * Finds which runway rectangle holds a position by projecting the offset from each runway's centre
 * onto its heading, in a local flat-earth frame.
 */
#include "camera/runway_list.h"

#include <cmath>

#include "common/flat_earth.h"

namespace zelto::camera {

bool findRunwayPlace(const std::vector<RunwayRecord>& runways, double latitudeDeg,
                     double longitudeDeg, double aircraftHeadingDeg, RunwayPlace& place) {
  constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
  bool found = false;
  for (const RunwayRecord& r : runways) {
    const double east =
        wrapLongitudeDeg(longitudeDeg - r.longitudeDeg) * metresPerDegreeLongitude(r.latitudeDeg);
    const double north = (latitudeDeg - r.latitudeDeg) * sim::kMetresPerDegreeLatitude;
    const double s = std::sin(r.headingDeg * kDegToRad), c = std::cos(r.headingDeg * kDegToRad);
    // At heading 90, along is the east offset and lateral is minus the north offset, so lateral is
    // positive to the right of the runway's direction.
    const double along = east * s + north * c;
    const double lateral = east * c - north * s;
    if (std::fabs(along) > r.lengthMetres / 2 || std::fabs(lateral) > r.widthMetres / 2) continue;
    // With >=, equal offsets keep the earlier runway.
    if (found && std::fabs(lateral) >= std::fabs(place.lateralMetres)) continue;
    found = true;
    // On a 3000 m runway, the centre gives 1500.
    place.alongFromStartMetres = along + r.lengthMetres / 2;
    place.lateralMetres = lateral;
    place.headingCosine = std::cos((aircraftHeadingDeg - r.headingDeg) * kDegToRad);
  }
  return found;
}

}  // namespace zelto::camera
