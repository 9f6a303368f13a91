/*
 * Lists the airports near an aircraft in two ways that give the same answer.
 * findNearbyAirportsPlain tests every database record, while NearbyAirportIndex first narrows the
 * records to latitude windows and tests only those. Both go through nearby(), which rejects an
 * airport on height, then on the distance of its reference point against its extent plus
 * kNearbyMetres, and only then measures its nearest point. Both finish with the same sort. The
 * index keeps a reference to the database and, from construction, record indices and latitudes, so
 * the database must outlive it and keep those records as they were.
 */
#include "airports/nearby_airports.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "airports/runway_ends.h"

namespace zelto::airports {

namespace {

GeoPosition at(double latitude, double longitude, double altitude) { return {latitude, longitude, altitude}; }

// The smallest distance from the aircraft to the airport's reference point, tower, runway ends
// and parking spots.
double nearestDistance(const AirportRecord& a, const GeoPosition& aircraft) {
  // The reference point is always measured, and the tower, runway ends and parkings can only lower
  // the result. Tower and parking points take the airport's altitude, while runway ends take their
  // runway's altitude.
  double nearest = localDistance(aircraft, at(a.latitude, a.longitude, a.altitude));
  if (a.hasTower) nearest = std::min(nearest, localDistance(aircraft, at(a.towerLatitude, a.towerLongitude, a.altitude)));
  for (const RunwayRecord& r : a.runways) {
    const RunwayEnds ends = runwayEnds(r);
    nearest = std::min({nearest, localDistance(aircraft, ends.a), localDistance(aircraft, ends.b)});
  }
  for (const ParkingRecord& p : a.parkings)
    nearest = std::min(nearest, localDistance(aircraft, at(p.latitude, p.longitude, a.altitude)));
  return nearest;
}

// Steps 1 to 3 of the rule for one airport; false when it is not listed.
bool nearby(const AirportDatabase& db, std::size_t i, const GeoPosition& aircraft, double& distance) {
  const AirportRecord& a = db.records()[i];
  // Only height above the airport counts: an aircraft any distance below the airport passes this
  // step.
  if (aircraft.altitudeMetres - a.altitude > kMaxHeightAboveAirport) return false;
  // A cheap bound before the full measurement rejects the airport without measuring its other
  // points. With an extent of 2000 m, a reference point 5800 m away is rejected because 5800 >
  // 5704.
  if (localDistance(at(a.latitude, a.longitude, a.altitude), aircraft) > db.extents()[i] + kNearbyMetres) return false;
  distance = nearestDistance(a, aircraft);
  return distance <= kNearbyMetres;  // a distance that is not a number is not near
}

void sortNearestFirst(std::vector<NearbyAirport>& list) {
  std::sort(list.begin(), list.end(), [](const NearbyAirport& x, const NearbyAirport& y) {
    // Equal distances fall back to the record index, so the order is fully fixed. This makes the
    // index's query, which gathers airports band by band, return the same list as the plain walk.
    return x.distance != y.distance ? x.distance < y.distance : x.index < y.index;
  });
}

}  // namespace

double localDistance(const GeoPosition& origin, const GeoPosition& point) {
  // A flat-earth offset: east is scaled by the origin's latitude, so swapping the two positions
  // can change the result slightly. The longitude difference is wrapped before scaling.
  const double north = (point.latitudeDeg - origin.latitudeDeg) * sim::kMetresPerDegreeLatitude;
  const double up = point.altitudeMetres - origin.altitudeMetres;
  const double east = wrapLongitudeDeg(point.longitudeDeg - origin.longitudeDeg) *
                      metresPerDegreeLongitude(origin.latitudeDeg);
  return std::sqrt(east * east + up * up + north * north);
}

std::vector<NearbyAirport> findNearbyAirportsPlain(const AirportDatabase& database, const GeoPosition& aircraft) {
  std::vector<NearbyAirport> list;
  double distance = 0;
  for (std::size_t i = 0; i < database.records().size(); ++i)
    if (nearby(database, i, aircraft, distance)) list.push_back({i, distance});
  sortNearestFirst(list);
  return list;
}

NearbyAirportIndex::NearbyAirportIndex(const AirportDatabase& database) : database_(database) {
  // A reach up to 8000 m goes to band 0, up to 64000 m to band 1, up to 512000 m to band 2, and
  // anything larger to the extra band 3. For example, a reach of 3704 + 6000 = 9704 m lands in
  // band 1. Banding keeps a few far-reaching airports from widening the latitude window of all the
  // others.
  constexpr double kBandLimitsMetres[] = {8000, 64000, 512000};
  bands_.resize(std::size(kBandLimitsMetres) + 1);
  const auto& records = database.records();
  std::vector<std::vector<std::size_t>> members(bands_.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double reach = database.extents()[i] + kNearbyMetres;
    // A reach or latitude that is not finite cannot be placed in a sorted latitude list, so such
    // airports are tested on every query instead.
    if (!std::isfinite(reach) || !std::isfinite(records[i].latitude)) {
      alwaysCheck_.push_back(i);
      continue;
    }
    std::size_t band = 0;
    while (band < std::size(kBandLimitsMetres) && reach > kBandLimitsMetres[band]) ++band;
    members[band].push_back(i);
    // Each band's window is sized by the largest reach among its members, converted to degrees of
    // latitude.
    bands_[band].maxReachDegrees = std::max(bands_[band].maxReachDegrees, reach / sim::kMetresPerDegreeLatitude);
  }
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    std::vector<std::size_t>& list = members[b];
    std::stable_sort(list.begin(), list.end(),
                     [&](std::size_t x, std::size_t y) { return records[x].latitude < records[y].latitude; });
    Band& band = bands_[b];
    band.airports = list;
    for (std::size_t i : list) band.latitudes.push_back(records[i].latitude);
    band.maxReachDegrees = band.maxReachDegrees * 1.000001 + 1e-6;  // a margin over rounding in the band test
  }
}

std::vector<NearbyAirport> NearbyAirportIndex::find(const GeoPosition& aircraft) const {
  std::vector<NearbyAirport> list;
  double distance = 0;
  // An airport within reach has |north| <= its reach, so its latitude lies in its band's window.
  for (const Band& band : bands_) {
    // The window is inclusive at both ends: lower_bound keeps latitudes equal to the low limit and
    // upper_bound keeps those equal to the high one.
    const auto first = std::lower_bound(band.latitudes.begin(), band.latitudes.end(),
                                        aircraft.latitudeDeg - band.maxReachDegrees);
    const auto last = std::upper_bound(first, band.latitudes.end(), aircraft.latitudeDeg + band.maxReachDegrees);
    for (auto it = first; it != last; ++it) {
      // The position in latitudes is also the position in the parallel airports list.
      const std::size_t i = band.airports[static_cast<std::size_t>(it - band.latitudes.begin())];
      if (nearby(database_, i, aircraft, distance)) list.push_back({i, distance});
    }
  }
  // Airports set aside at construction are checked on every query, then everything is sorted as in
  // the plain walk.
  for (std::size_t i : alwaysCheck_)
    if (nearby(database_, i, aircraft, distance)) list.push_back({i, distance});
  sortNearestFirst(list);
  return list;
}

}  // namespace zelto::airports
