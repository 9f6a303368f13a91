/*
 * Tests the AirportViewpoints panel. On each refresh, the panel takes a database pointer and a
 * caller-given list of nearby airports as pairs of database index and distance. It keeps a
 * selected airport and that airport's camera list. The fixture merges two airports, so AAAA is
 * index 0 and BBBB is index 1. It wires the panel to a FakeCamera that records requests and to a
 * RunwayList that hands runway records on by generation number. Tests call refresh or
 * refreshAround, then check the selection, the cameras, the runways handed over, the requests sent
 * by goToAirportCamera and the row found from the camera's echoed status.
 */
#include "viewpoints/airport_viewpoints.h"

#include <vector>

#include <gtest/gtest.h>

#include "resources/strings.h"
#include "tests/viewpoints/operations_fixture.h"

namespace zelto {
namespace {

using airports::NearbyAirport;

// The runways differ only in latitude and flags. Only those flagged 0x04 or 0x08 are handed to the
// camera's runway list (see the handover test).
airports::RunwayRecord runwayWithFlags(double latitude, std::uint8_t flags) {
  airports::RunwayRecord r;
  r.latitude = latitude;
  r.longitude = 8;
  r.altitude = 400;
  r.length = 2000;
  r.width = 40;
  r.heading = 140;
  r.primaryNumber = 14;
  r.secondaryNumber = 32;
  r.flags = flags;
  return r;
}

class AirportViewpointsTest : public ::testing::Test {
 protected:
  AirportViewpointsTest() {
    airports::AirportRecord a;
    a.ident = "AAAA";
    a.latitude = 47;
    a.longitude = 8;
    // AAAA has two runways, so its camera list is the tower plus two ends per runway, 5 cameras.
    // Only the 0x04 runway is handed over.
    a.runways = {runwayWithFlags(47.001, 0x04), runwayWithFlags(47.002, 0x01)};
    db.merge(a);
    airports::AirportRecord b;
    b.ident = "BBBB";
    b.latitude = 47.02;
    b.longitude = 8;
    // BBBB's runways carry flags 0x08 and 0. Its one parking spot keeps the default name code and
    // number, so its camera is named "Parking 0".
    b.runways = {runwayWithFlags(47.021, 0x08), runwayWithFlags(47.022, 0)};
    airports::ParkingRecord p;
    p.radius = 12;
    b.parkings = {p};
    db.merge(b);
  }

  // By default the aircraft is flying and the module is active, the state in which cameras are
  // offered.
  void refresh(std::vector<NearbyAirport> nearby, bool flying = true, bool moduleActive = true) {
    panel.refresh(&db, std::move(nearby), flying, moduleActive);
  }

  airports::AirportDatabase db;
  test::FakeCamera camera;
  camera::RunwayList runways;
  // Declared last so that the camera and runway list it refers to are built before it and
  // destroyed after it.
  AirportViewpoints panel{camera, runways};
};

TEST_F(AirportViewpointsTest, SelectionStaysOnAListedAirportElseMovesToTheNearest) {
  // The first refresh selects the nearest listed airport, AAAA.
  refresh({{0, 100}, {1, 900}});
  ASSERT_EQ(panel.selectedAirport(), 0u);
  EXPECT_EQ(panel.cameras().size(), 5u);  // tower and two runways of AAAA
  // A selection still in the list is kept, even when another airport is now nearer.
  refresh({{1, 50}, {0, 300}});  // reordered: AAAA is still listed
  EXPECT_EQ(panel.selectedAirport(), 0u);
  // Selecting a listed airport rebuilds the cameras for it: 5 plus BBBB's parking spot.
  EXPECT_TRUE(panel.selectAirport(1));
  EXPECT_EQ(panel.cameras().size(), 6u);  // BBBB adds a parking spot
  EXPECT_EQ(panel.cameras()[5].name, L"Parking 0");
  // Once BBBB drops out of the list, the selection falls back to the nearest listed airport, and
  // selecting an unlisted airport returns false.
  refresh({{0, 200}});  // BBBB left the list
  EXPECT_EQ(panel.selectedAirport(), 0u);
  EXPECT_EQ(panel.cameras().size(), 5u);
  EXPECT_FALSE(panel.selectAirport(1));
  // An empty list clears both the selection and the cameras.
  refresh({});
  EXPECT_EQ(panel.selectedAirport(), std::nullopt);
  EXPECT_TRUE(panel.cameras().empty());
  EXPECT_EQ(panel.airportCameraCount(), 0u);
}

TEST_F(AirportViewpointsTest, RunwaysWithLightFlagsAreHandedOverWhenTheListChanges) {
  std::uint32_t seen = 0;
  std::vector<camera::RunwayRecord> got;
  refresh({{1, 10}, {0, 20}});
  // seen holds the last generation copied. copyIfChanged returns true and fills got only when the
  // list's generation differs from it.
  ASSERT_TRUE(runways.copyIfChanged(seen, got));
  EXPECT_EQ(panel.runwayGeneration(), seen);
  // BBBB is listed first, so its 0x08 runway comes before AAAA's 0x04 runway. The 0x01 and 0
  // runways are left out.
  ASSERT_EQ(got.size(), 2u);  // nearest airport first, only flags 0x04 or 0x08
  EXPECT_EQ(got[0].latitudeDeg, 47.021);
  EXPECT_EQ(got[1].latitudeDeg, 47.001);
  EXPECT_EQ(got[1].longitudeDeg, 8);
  EXPECT_EQ(got[1].altitudeMetres, 400);
  EXPECT_EQ(got[1].headingDeg, 140);
  EXPECT_EQ(got[1].lengthMetres, 2000);
  EXPECT_EQ(got[1].widthMetres, 40);

  // The same airports in the same order publish no new generation, even though the distances
  // changed.
  refresh({{1, 15}, {0, 25}});  // the aircraft moved, the airports did not change
  EXPECT_FALSE(runways.copyIfChanged(seen, got));
  refresh({{0, 20}});
  ASSERT_TRUE(runways.copyIfChanged(seen, got));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].latitudeDeg, 47.001);
  // A null database publishes an empty runway list as a new generation.
  panel.refresh(nullptr, {}, true, true);  // the database is being read again: no runways
  ASSERT_TRUE(runways.copyIfChanged(seen, got));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(panel.runwayGeneration(), seen);
}

TEST_F(AirportViewpointsTest, GoingToACameraGlidesInTheStaticViewAndJumpsFromAnother) {
  refresh({{1, 10}, {0, 20}});
  // With the fake camera in the static view, the request is a cubic ease-out glide. From the
  // interior view it is an instant jump with easing In. Both use 1000 ms and view kind 3.
  camera.show(ViewKind::Static, {});
  panel.goToAirportCamera(2);
  camera.show(ViewKind::Interior, {});
  panel.goToAirportCamera(0);
  ASSERT_EQ(camera.requests.size(), 2u);
  const test::SentRequest& glide = camera.requests[0];
  EXPECT_EQ(glide.curve, camera::Curve::Cubic);
  EXPECT_EQ(glide.easing, camera::Easing::Out);
  EXPECT_EQ(glide.transitionMs, 1000);
  EXPECT_EQ(glide.viewKind, 3u);
  // ref holds 4, then airport 1 (BBBB, nearest in this refresh), then row 2, then 0. The jump
  // below carries row 0 in the same slot.
  EXPECT_EQ((std::vector<std::uint32_t>(glide.ref, glide.ref + 4)), (std::vector<std::uint32_t>{4, 1, 2, 0}));
  EXPECT_EQ(glide.pose, panel.cameras()[2].pose);
  const test::SentRequest& jump = camera.requests[1];
  EXPECT_EQ(jump.curve, camera::Curve::Instant);
  EXPECT_EQ(jump.easing, camera::Easing::In);
  EXPECT_EQ(jump.transitionMs, 1000);
  EXPECT_EQ(jump.viewKind, 3u);
  EXPECT_EQ(jump.ref[2], 0u);
}

TEST_F(AirportViewpointsTest, CamerasAreRefusedWhileUnusable) {
  struct Case {
    bool flying, moduleActive;
    std::size_t row;
  };
  // Three refused calls: not flying, module inactive, and row 5 past AAAA's five rows 0–4. None of
  // them sends a request.
  const Case cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 5}};
  for (const Case& c : cases) {
    refresh({{0, 10}}, c.flying, c.moduleActive);
    panel.goToAirportCamera(c.row);
  }
  EXPECT_TRUE(camera.requests.empty());
  // When not flying, the panel also reports no airport cameras, while the list of nearby airports
  // stays the same.
  refresh({{0, 10}}, false, true);
  EXPECT_EQ(panel.airportCameraCount(), 0u);
  refresh({{0, 10}});
  EXPECT_EQ(panel.airportCameraCount(), 5u);
}

// A status matches a row only when enteredKind is 4, enteredRef[0] is the selected airport and
// enteredRef[1] is below the camera count. Anything else yields nullopt.
TEST_F(AirportViewpointsTest, TheCurrentRowIsTheEchoedCameraOfTheSelectedAirport) {
  refresh({{0, 10}, {1, 20}});
  camera::CameraStatus status;
  status.enteredKind = 4;
  status.enteredRef[0] = 0;
  status.enteredRef[1] = 3;
  EXPECT_EQ(panel.currentAirportCamera(status), 3u);
  status.enteredRef[0] = 1;  // a camera of the other airport
  EXPECT_EQ(panel.currentAirportCamera(status), std::nullopt);
  status.enteredRef[0] = 0;
  status.enteredKind = 3;  // a static viewpoint with the same numbers
  EXPECT_EQ(panel.currentAirportCamera(status), std::nullopt);
  status.enteredKind = 4;
  status.enteredRef[1] = 9;  // beyond the cameras
  EXPECT_EQ(panel.currentAirportCamera(status), std::nullopt);
}

}  // namespace
}  // namespace zelto

namespace zelto {
namespace {

// Maps database state, empty list, flying and module activity to a text id, where 0 means no
// status text. Each nonzero id must resolve to a non-empty string.
TEST(AirportStatusText, ByTheDatabaseStateAndTheLink) {
  using airports::AirportState;
  struct Case {
    AirportState state;
    bool nearbyEmpty, flying, moduleActive;
    unsigned text;
  };
  const Case cases[] = {
      {AirportState::NotStarted, true, true, true, 728},
      {AirportState::Checking, true, true, true, 725},
      {AirportState::Reading, false, true, true, 726},
      {AirportState::Failed, false, true, true, 727},
      {AirportState::Ready, false, true, false, 732},  // flying without the module
      {AirportState::Ready, false, false, false, 0},   // listed
      {AirportState::Ready, true, false, true, 728},
      {AirportState::Ready, false, true, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(airportStatusTextId(c.state, c.nearbyEmpty, c.flying, c.moduleActive), c.text)
        << static_cast<int>(c.state) << c.nearbyEmpty << c.flying << c.moduleActive;
    if (c.text) {
      EXPECT_FALSE(stringText(c.text).empty()) << c.text;
    }
  }
  // The reading message takes the percentage as its argument.
  EXPECT_EQ(formatString(kAirportsReading, 42), L"Reading FS2004's airports (once): 42%...");
}

// refreshAround builds the nearby list from a position. Here both airports are within reach on the
// ground, the list is empty at 1000 m above AAAA, and it is also empty with no position or no
// database. The list returns once the database is given again.
TEST_F(AirportViewpointsTest, AroundTheAircraftOnlyWithinReachAndNotHighAbove) {
  const GeoPosition onGround{47, 8, 0};
  panel.refreshAround(&db, onGround, true, true);
  ASSERT_EQ(panel.nearbyAirports().size(), 2u);
  EXPECT_EQ(panel.selectedAirport(), 0u);
  panel.refreshAround(&db, GeoPosition{47, 8, 1000}, true, true);  // cruising over it
  EXPECT_TRUE(panel.nearbyAirports().empty());
  panel.refreshAround(&db, std::nullopt, true, true);
  EXPECT_TRUE(panel.nearbyAirports().empty());
  panel.refreshAround(nullptr, onGround, true, true);  // being read again
  EXPECT_TRUE(panel.nearbyAirports().empty());
  panel.refreshAround(&db, onGround, true, true);
  EXPECT_EQ(panel.nearbyAirports().size(), 2u);
}

}  // namespace
}  // namespace zelto
