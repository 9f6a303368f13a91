// The airports near the aircraft, as the airport panel lists them: within 3704 m (2 nm) of the
// reference point, tower, a runway end or a parking spot, not more than 914.4 m (3000 ft) below
// the aircraft, nearest first.
//
// NearbyAirportIndex sorts the database's airports by latitude in a few bands of reach (extent +
// 3704 m), so that one query looks, in each band, only at the latitudes an airport within reach
// can have; what it returns is exactly the plain rule applied to every airport in list order
// (`findNearbyAirportsPlain`).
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
  struct Band {
    double maxReachDegrees = 0;       // the largest reach in it, in degrees of latitude
    std::vector<double> latitudes;    // sorted
    std::vector<std::size_t> airports;  // parallel to latitudes
  };
  const AirportDatabase& database_;
  std::vector<Band> bands_;               // reach up to 8 km, 64 km, 512 km, and beyond
  std::vector<std::size_t> alwaysCheck_;  // reach or latitude not a finite number
};

}  // namespace zelto::airports
