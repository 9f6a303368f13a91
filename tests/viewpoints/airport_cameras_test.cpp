/*
 * Tests buildAirportCameras and parkingRank. Each test builds an AirportRecord by hand and checks
 * the returned cameras' anchors, headings and pitches against positions worked out here on a local
 * flat earth. In these tests the list starts with the tower at index 0, followed by the primary
 * and then the secondary end of the runway, and then parking spots ordered by rank and number.
 * Headings and pitches use 65536 units per full turn, so pi radians is 32768 units. Each pose that
 * expectAt checks must also have zero offsets, zero bank and zoom 64.
 */
#include "viewpoints/airport_cameras.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelto {
namespace {

// The flat earth written out here by hand, so that expected places do not come from the code.
constexpr double kPi = 3.14159265358979323846;
// One degree of latitude is taken as the same length everywhere; the length of a degree of
// longitude shrinks with the cosine of the latitude in metresPerDegLon.
constexpr double kMetresPerDegLat = 111130.5555555556;
constexpr double kMetresPerDegLonAtEquator = 111319.4444444444;
// About 182.04 units per degree, so 90 degrees is 16384 units and 180 degrees is 32768 units.
constexpr double kUnitsPerDegree = 65536.0 / 360.0;

// For example, at latitude 60 the cosine is 0.5, so one degree of longitude is about 55660 m.
double metresPerDegLon(double latitudeDeg) { return kMetresPerDegLonAtEquator * std::cos(latitudeDeg * kPi / 180); }

// Sets only the ident and position, with no tower, runways or parkings, so buildAirportCameras
// returns just the tower camera (see the tower test).
airports::AirportRecord airportAt(double latitude, double longitude, double altitude) {
  airports::AirportRecord a;
  a.ident = "LSZH";
  a.latitude = latitude;
  a.longitude = longitude;
  a.altitude = altitude;
  return a;
}

// Width is fixed at 45 m. The two numbers become the camera names, zero-padded to two digits: 9
// gives "Runway 09".
airports::RunwayRecord runway(double latitude, double longitude, double altitude, float length, float heading,
                              std::uint8_t primary, std::uint8_t secondary) {
  airports::RunwayRecord r;
  r.latitude = latitude;
  r.longitude = longitude;
  r.altitude = altitude;
  r.length = length;
  r.width = 45;
  r.heading = heading;
  r.primaryNumber = primary;
  r.secondaryNumber = secondary;
  return r;
}

// Checks that a camera is a pure geographic anchor: position exact to 1e-9, no linear offsets, no
// bank and zoom 64. The caller checks heading and pitch separately.
void expectAt(const CameraPose& pose, double latitude, double longitude, double altitude) {
  EXPECT_NEAR(pose.anchorLatitudeDeg, latitude, 1e-9);
  EXPECT_NEAR(pose.anchorLongitudeDeg, longitude, 1e-9);
  EXPECT_NEAR(pose.anchorAltitudeMetres, altitude, 1e-9);
  EXPECT_EQ(pose.offsetX, 0);
  EXPECT_EQ(pose.offsetY, 0);
  EXPECT_EQ(pose.offsetZ, 0);
  EXPECT_EQ(pose.bank, 0);
  EXPECT_EQ(pose.zoom, 64);
}

// Runway-end eyes 5 m above each end, each looking at the point 5 m above the other end.
TEST(AirportCameras, RunwayEndsStandAboveTheEndsAndLookDownTheRunway) {
  struct Case {
    float heading, length;
    double primaryHeadingDeg;  // expected line of sight of the primary end's camera
  };
  const Case cases[] = {
      {90, 3000, 90},   // east-west: both ends on the centre's latitude
      {0, 2000, 0},     // north-south: both ends on the centre's longitude
      {270, 1200, -90},  // headings come back in (-180, 180]
  };
  // Both runway ends sit at the airport's own altitude, so each eye and the point it looks at are
  // at the same height.
  const double lat = 47.45, lon = 8.56, alt = 432;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    airports::AirportRecord a = airportAt(lat, lon, alt);
    a.runways.push_back(runway(lat, lon, alt, c.length, c.heading, 9, 27));
    const std::vector<AirportCamera> cams = buildAirportCameras(a);
    ASSERT_EQ(cams.size(), 3u);
    // Each end lies half the length from the centre: cos(h) of it to the north and sin(h) to the
    // east. For heading 90 and length 3000, dLat is 0 and dLon is 1500 / (111319.44 × cos 47.45°),
    // about 0.0199 degrees.
    const double half = c.length / 2.0, h = c.heading * kPi / 180;
    const double dLat = half * std::cos(h) / kMetresPerDegLat, dLon = half * std::sin(h) / metresPerDegLon(lat);
    // The primary end (index 1) is the centre minus the half-length vector, and the secondary end
    // (index 2) is the centre plus it.
    expectAt(cams[1].pose, lat - dLat, lon - dLon, alt + 5);
    expectAt(cams[2].pose, lat + dLat, lon + dLon, alt + 5);
    EXPECT_NEAR(cams[1].pose.heading, c.primaryHeadingDeg * kUnitsPerDegree, 1e-6);
    // The secondary eye looks the other way. Comparing absolute values accepts a half turn
    // returned as either +32768 or -32768 units; in the heading 0 case, back is 180.
    const double back = c.primaryHeadingDeg > 0 ? c.primaryHeadingDeg - 180 : c.primaryHeadingDeg + 180;
    EXPECT_NEAR(std::fabs(cams[2].pose.heading), std::fabs(back * kUnitsPerDegree), 1e-6);
    // Both eyes are 5 m above ends of equal height, so the line of sight is level.
    EXPECT_NEAR(cams[1].pose.pitch, 0, 1e-9);
    EXPECT_NEAR(cams[2].pose.pitch, 0, 1e-9);
    EXPECT_EQ(cams[1].name, L"Runway 09");
    EXPECT_EQ(cams[2].name, L"Runway 27");
  }
}

// A sloping, slanted runway: the line of sight follows the offset between the two ends as
// measured on the flat earth around the eye.
TEST(AirportCameras, SlantedRunwayLooksAlongItsHeading) {
  // A southern-hemisphere airport with a runway at heading 34, so both north and east offsets are
  // nonzero.
  const double lat = -33.95, lon = 151.18, alt = 6;
  airports::AirportRecord a = airportAt(lat, lon, alt);
  a.runways.push_back(runway(lat, lon, alt, 2500, 34, 7, 25));
  const std::vector<AirportCamera> cams = buildAirportCameras(a);
  ASSERT_EQ(cams.size(), 3u);
  const double h = 34 * kPi / 180;
  const double latA = lat - 1250 * std::cos(h) / kMetresPerDegLat;
  const double lonA = lon - 1250 * std::sin(h) / metresPerDegLon(lat);
  expectAt(cams[1].pose, latA, lonA, alt + 5);
  // East and north of end B from end A, in metres at end A's latitude.
  const double lonB = lon + 1250 * std::sin(h) / metresPerDegLon(lat);
  const double latB = lat + 1250 * std::cos(h) / kMetresPerDegLat;
  // The expected heading is measured at end A, using end A's latitude to scale longitude. The ends
  // were placed using the centre's latitude, so the result differs slightly from exactly 34
  // degrees.
  const double east = (lonB - lonA) * metresPerDegLon(latA), north = (latB - latA) * kMetresPerDegLat;
  EXPECT_NEAR(cams[1].pose.heading, std::atan2(east, north) * 32768 / kPi, 1e-6);
  // A tolerance of 2 units is about 0.011 degrees.
  EXPECT_NEAR(cams[1].pose.heading, 34 * kUnitsPerDegree, 2.0);  // and roughly the runway's heading
}

// A runway of length 0 puts both ends on its centre (10.01, 20.01). The eye is 5 m above the
// runway's own altitude of 110, not the airport's 100, and with no direction to look along,
// heading and pitch are 0.
TEST(AirportCameras, RunwayOfLengthZeroGivesTwoLevelNorthCamerasAtOnePoint) {
  airports::AirportRecord a = airportAt(10, 20, 100);
  a.runways.push_back(runway(10.01, 20.01, 110, 0, 123, 12, 30));
  const std::vector<AirportCamera> cams = buildAirportCameras(a);
  ASSERT_EQ(cams.size(), 3u);
  for (int i : {1, 2}) {
    expectAt(cams[i].pose, 10.01, 20.01, 115);
    EXPECT_EQ(cams[i].pose.heading, 0);
    EXPECT_EQ(cams[i].pose.pitch, 0);
  }
}

TEST(AirportCameras, TowerStandsAboveItsBaseAndLooksAtTheReferencePoint) {
  const double lat = 51.47, lon = -0.46, alt = 25;
  // Without a tower: above the reference point, level and due north.
  const std::vector<AirportCamera> plain = buildAirportCameras(airportAt(lat, lon, alt));
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].name, L"Tower");
  expectAt(plain[0].pose, lat, lon, alt + 45.72);
  EXPECT_EQ(plain[0].pose.heading, 0);
  EXPECT_EQ(plain[0].pose.pitch, 0);

  // A tower 500 m east of the reference point looks west and down.
  airports::AirportRecord a = airportAt(lat, lon, alt);
  a.hasTower = true;
  a.towerLatitude = lat;
  a.towerLongitude = lon + 500 / metresPerDegLon(lat);
  const AirportCamera tower = buildAirportCameras(a)[0];
  expectAt(tower.pose, lat, a.towerLongitude, alt + 45.72);
  // Looking due west from 500 m east is -90 degrees, which is -16384 units.
  EXPECT_NEAR(tower.pose.heading, -16384, 1e-6);
  // The eye looks down 45.72 m over 500 m: atan(0.09144) is about 0.0912 rad, about 951 units.
  // Looking down comes out as a positive pitch here.
  EXPECT_NEAR(tower.pose.pitch, std::atan(45.72 / 500) * 32768 / kPi, 1e-3);
}

TEST(AirportCameras, ParkingEyeStandsOnTheCircleAndLooksAtTheCentre) {
  const double lat = 40, lon = -74, alt = 5;
  struct Case {
    float radius, heading;
    double eyeHeight;
  };
  // In these cases the expected eye height is a quarter of the radius (20 → 5, 40 → 10). For the 4
  // m spot a quarter would be 1 m, but it is raised to 2.5 m.
  const Case cases[] = {{20, 0, 5}, {40, 90, 10}, {4, 180, 2.5} /* low spots keep 2.5 m */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    airports::AirportRecord a = airportAt(lat, lon, alt);
    airports::ParkingRecord p;
    p.latitude = lat + 0.001;
    p.longitude = lon;
    p.radius = c.radius;
    p.heading = c.heading;
    a.parkings.push_back(p);
    // Index 1, because index 0 is the tower and this record has no runways.
    const AirportCamera cam = buildAirportCameras(a)[1];
    const double h = c.heading * kPi / 180;
    // The eye stands on the spot's circle in the direction of the spot's heading. Longitude is
    // scaled at the spot's latitude, not the airport's.
    expectAt(cam.pose, p.latitude + c.radius * std::cos(h) / kMetresPerDegLat,
             lon + c.radius * std::sin(h) / metresPerDegLon(p.latitude), alt + c.eyeHeight);
    const double back = c.heading >= 180 ? c.heading - 180 : c.heading + 180;  // looking back to the centre
    // Wraps the heading error into [-180, 180) so that values on either side of ±180 compare
    // correctly. For example, 179.99 against 180 gives fmod(539.99, 360) - 180 = -0.01, and
    // -179.99 against 180 gives 0.01.
    const double off = std::fmod(cam.pose.heading / kUnitsPerDegree - back + 540, 360) - 180;
    EXPECT_NEAR(off, 0, 0.01);
    // The eye looks down at the centre: atan(height / radius), with a tolerance of half a unit.
    EXPECT_NEAR(cam.pose.pitch, std::atan(c.eyeHeight / c.radius) * 32768 / kPi, 0.5);
  }
}

TEST(AirportCameras, ParkingsFollowTheTowerAndRunwaysInRankThenNumberOrder) {
  airports::AirportRecord a = airportAt(0, 0, 0);
  a.runways.push_back(runway(0, 0, 0, 1000, 90, 9, 27));
  auto spot = [](std::uint8_t code, std::uint16_t number) {
    airports::ParkingRecord p;
    p.nameCode = code;
    p.number = number;
    p.radius = 10;
    return p;
  };
  // The spots are given out of order. The expected names show code 12 before code 13 and code 0
  // last, and within code 12, number 1 before number 2.
  a.parkings = {spot(13, 1), spot(12, 2), spot(0, 5), spot(12, 1)};
  std::vector<std::wstring> names;
  for (const AirportCamera& c : buildAirportCameras(a)) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Tower", L"Runway 09", L"Runway 27", L"Gate A1", L"Gate A2",
                                              L"Gate B1", L"Parking 5"}));
}

TEST(AirportCameras, ParkingRanks) {
  // Pairs of name code and expected rank. Ranks do not follow the codes' numeric order: 12 ranks
  // first at 0, 37 at 25 comes ahead of 10 at 26, and code 0 ranks 37.
  const std::pair<int, int> table[] = {{12, 0}, {37, 25}, {10, 26}, {11, 27}, {1, 28}, {2, 29},
                                       {9, 36}, {0, 37},  {38, 65}, {63, 90}};
  for (auto [code, rank] : table) EXPECT_EQ(parkingRank(static_cast<std::uint8_t>(code)), rank) << code;
}

}  // namespace
}  // namespace zelto
