// The nearby-airport rule, and the latitude index that must give exactly its result.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "airports/nearby_airports.h"

namespace zelto::airports {
namespace {

AirportRecord airportAt(const std::string& ident, double latitude, double longitude, double altitude = 100) {
  AirportRecord a;
  a.ident = ident;
  a.latitude = latitude;
  a.longitude = longitude;
  a.altitude = altitude;
  return a;
}

double northDegrees(double metres) { return metres / sim::kMetresPerDegreeLatitude; }

TEST(NearbyAirports, RulesOfTheList) {
  AirportDatabase db;
  db.merge(airportAt("NEAR", 46.0, 14.0));
  db.merge(airportAt("EDGE", 46.0 + northDegrees(3703.999), 14.0));  // reference point just within
  db.merge(airportAt("OUT", 46.0 + northDegrees(3704.01), 14.0));   // just beyond
  AirportRecord runway = airportAt("RWY", 46.0 + northDegrees(6000), 14.0);
  RunwayRecord r;  // centred on the reference point, 5000 m long, north-south: its south end is 3500 m away
  r.latitude = runway.latitude;
  r.longitude = runway.longitude;
  r.altitude = 100;
  r.length = 5000;
  runway.runways.push_back(r);
  db.merge(runway);
  AirportRecord tower = airportAt("TWR", 46.0 - northDegrees(5000), 14.0);
  tower.hasTower = true;  // tower 1450 m north of it, 3550 m from the aircraft
  tower.towerLatitude = 46.0 - northDegrees(3550);
  tower.towerLongitude = 14.0;
  db.merge(tower);
  AirportRecord parking = airportAt("PRK", 46.0, 14.0 + 5000 / metresPerDegreeLongitude(46.0));
  ParkingRecord spot;  // a spot 1300 m west of it, 3700 m from the aircraft
  spot.latitude = 46.0;
  spot.longitude = 14.0 + 3700 / metresPerDegreeLongitude(46.0);
  parking.parkings.push_back(spot);
  db.merge(parking);
  db.merge(airportAt("LOW", 46.0 + northDegrees(10), 14.0, 100 - 914.5));  // aircraft 914.5 m above

  const GeoPosition aircraft{46.0, 14.0, 100};
  const auto list = findNearbyAirportsPlain(db, aircraft);
  std::string order;
  for (const NearbyAirport& n : list) order += db.records()[n.index].ident + " ";
  EXPECT_EQ(order, "NEAR RWY TWR PRK EDGE ");
  EXPECT_NEAR(list[1].distance, 3500.0, 1e-6);
  EXPECT_NEAR(list[4].distance, 3703.999, 1e-6);
  EXPECT_EQ(NearbyAirportIndex(db).find(aircraft), list);

  // Cruising 1000 m above the airport lists nothing there, however close.
  EXPECT_TRUE(findNearbyAirportsPlain(db, {46.0, 14.0, 100 + 1000}).empty());
}

TEST(NearbyAirports, EqualDistancesKeepListOrderAndBrokenNumbersAreLeftOut) {
  AirportDatabase db;
  db.merge(airportAt("B", 46.0, 14.01));
  db.merge(airportAt("A", 46.0, 13.99));  // as far west as B is east
  AirportRecord broken = airportAt("NAN", std::numeric_limits<double>::quiet_NaN(), 14.0);
  db.merge(broken);
  AirportRecord huge = airportAt("INF", 10.0, 14.0);
  RunwayRecord r;
  r.length = std::numeric_limits<float>::infinity();
  huge.runways.push_back(r);
  db.merge(huge);
  const GeoPosition aircraft{46.0, 14.0, 100};
  const auto list = findNearbyAirportsPlain(db, aircraft);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].index, 0u);
  EXPECT_EQ(list[1].index, 1u);
  EXPECT_EQ(NearbyAirportIndex(db).find(aircraft), list);
}

// Many airports, clustered so that extents and bands overlap, and aircraft all over them: the
// index never differs from the rule.
TEST(NearbyAirports, IndexGivesExactlyTheRulesResult) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  AirportDatabase db;
  for (int i = 0; i < 3000; ++i) {
    const double latitude = 45.9 + 0.2 * unit(random);
    const double longitude = (i % 3 == 0 ? 179.95 : 14.0) + 0.1 * unit(random);  // some across the date line
    AirportRecord a = airportAt("A" + std::to_string(i), latitude, wrapLongitudeDeg(longitude), 300 * unit(random));
    if (i % 5 == 0) {
      RunwayRecord r;
      r.latitude = latitude + northDegrees(500 * unit(random));
      r.longitude = a.longitude;
      r.altitude = a.altitude;
      r.length = static_cast<float>(4000 * unit(random));
      r.heading = static_cast<float>(360 * unit(random));
      a.runways.push_back(r);
    }
    if (i % 97 == 0 || i % 499 == 0) {  // far-flung spots put some airports in the wider bands
      ParkingRecord far;
      far.latitude = latitude + northDegrees(i % 499 == 0 ? 700000 : 30000);
      far.longitude = a.longitude;
      a.parkings.push_back(far);
    }
    db.merge(a);
  }
  const NearbyAirportIndex index(db);
  std::size_t listed = 0;
  for (int i = 0; i < 400; ++i) {
    const GeoPosition aircraft{45.85 + 0.3 * unit(random), wrapLongitudeDeg((i % 3 == 0 ? 179.95 : 14.0) + 0.1 * unit(random)),
                               1200 * unit(random)};
    const auto plain = findNearbyAirportsPlain(db, aircraft);
    ASSERT_EQ(index.find(aircraft), plain) << i;
    listed += plain.size();
  }
  EXPECT_GT(listed, 400u);  // the positions do find airports
}

}  // namespace
}  // namespace zelto::airports
