#include "airports/airport_database.h"

#include <algorithm>
#include <cmath>

#include "common/flat_earth.h"

namespace zelto::airports {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

class FlatDistance {
 public:
  explicit FlatDistance(const AirportRecord& origin)
      : latitude_(origin.latitude),
        longitude_(origin.longitude),
        eastPerDegree_(metresPerDegreeLongitude(origin.latitude)) {}

  double to(double latitude, double longitude) const { return toMoved(latitude, longitude, 0, 0); }

  // The distance to the point `metres` from (latitude, longitude) along `headingDeg`.
  double toMoved(double latitude, double longitude, double headingDeg, double metres) const {
    const double north = (latitude - latitude_) * sim::kMetresPerDegreeLatitude +
                         metres * std::cos(headingDeg * kDegToRad);
    const double east = wrapLongitudeDeg(longitude - longitude_) * eastPerDegree_ +
                        metres * std::sin(headingDeg * kDegToRad);
    return std::hypot(east, north);
  }

 private:
  double latitude_;
  double longitude_;
  double eastPerDegree_;
};

}  // namespace

double airportExtent(const AirportRecord& airport) {
  const FlatDistance distance(airport);
  double extent = 0;
  if (airport.hasTower) extent = distance.to(airport.towerLatitude, airport.towerLongitude);
  for (const RunwayRecord& runway : airport.runways) {
    const double half = runway.length / 2.0;
    extent = std::max({extent, distance.toMoved(runway.latitude, runway.longitude, runway.heading, half),
                       distance.toMoved(runway.latitude, runway.longitude, runway.heading, -half)});
  }
  for (const ParkingRecord& parking : airport.parkings)
    extent = std::max(extent, distance.to(parking.latitude, parking.longitude));
  return extent;
}

void AirportDatabase::merge(AirportRecord airport) {
  const double extent = airportExtent(airport);
  const auto found = index_.find(airport.ident);
  if (found != index_.end()) {
    records_[found->second] = std::move(airport);
    extents_[found->second] = extent;
    return;
  }
  index_.emplace(airport.ident, records_.size());
  records_.push_back(std::move(airport));
  extents_.push_back(extent);
}

void AirportDatabase::clear() {
  records_.clear();
  extents_.clear();
  index_.clear();
  fingerprint_ = 0;
}

std::ptrdiff_t AirportDatabase::indexOf(std::string_view ident) const {
  const auto found = index_.find(std::string(ident));
  return found == index_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

}  // namespace zelto::airports
