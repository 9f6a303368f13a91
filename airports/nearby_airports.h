// The airports near the aircraft, as the airport panel lists them: within 3704 m (2 nm) of the
// reference point, tower, a runway end or a parking spot, not more than 914.4 m (3000 ft) below
// the aircraft, nearest first.
//
// NearbyAirportIndex keeps the database's airports sorted by latitude, so that one query looks
// only at the band of latitudes an airport within reach can have; what it returns is exactly the
// plain rule applied to every airport in list order (`findNearbyAirportsPlain`).
#pragma once

#include <cstddef>
#include <vector>

#include "airports/airport_database.h"
#include "common/flat_earth.h"

namespace zelto::airports {

inline constexpr double kNearbyMetres = 3704.0;          // 2 nm
inline constexpr double kMaxHeightAboveAirport = 914.4;  // 3000 ft

struct NearbyAirport {
  std::size_t index = 0;   // into the database's records
  double distance = 0;     // metres, to the airport's nearest point
  bool operator==(const NearbyAirport&) const = default;
};

// The offset of `point` from `origin` (metres east, up, north) and its length.
double localDistance(const GeoPosition& origin, const GeoPosition& point);

// The rule itself, airport by airport in list order; ties keep list order.
std::vector<NearbyAirport> findNearbyAirportsPlain(const AirportDatabase& database, const GeoPosition& aircraft);

class NearbyAirportIndex {
 public:
  explicit NearbyAirportIndex(const AirportDatabase& database);
  std::vector<NearbyAirport> find(const GeoPosition& aircraft) const;

 private:
  const AirportDatabase& database_;
  std::vector<std::size_t> byLatitude_;   // finite extents, sorted by the airport's latitude
  std::vector<double> latitudes_;         // parallel to byLatitude_
  std::vector<std::size_t> alwaysCheck_;  // extents that are not finite
  double maxReachDegrees_ = 0;            // largest (extent + 3704 m) in degrees of latitude
};

}  // namespace zelto::airports
