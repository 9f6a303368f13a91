// The viewpoints page's model in the program, over a real store in a temporary folder, the real
// operations and airport cameras, and a camera whose status the test sets: what the page is
// told to show, and where its clicks go.
#include "ui/pages/viewpoints_page_source.h"

#include <gtest/gtest.h>

#include "tests/viewpoints/operations_fixture.h"

namespace zelto {
namespace {

using ui::ViewpointAction;

class ViewportsPageSourceTest : public test::ViewpointOperationsTest {
 protected:
  void SetUp() override {
    ViewpointOperationsTest::SetUp();
    airports::AirportRecord zurich;
    zurich.ident = "LSZH";
    zurich.name = "Z\xFCrich";  // ANSI
    zurich.latitude = 47.0;
    zurich.longitude = 8.0;
    database.merge(zurich);
    airports::AirportRecord bern;
    bern.ident = "LSZB";
    bern.name = "Bern";
    bern.latitude = 47.01;
    bern.longitude = 8.0;
    database.merge(bern);
  }
  ui::ViewportsView view() const { return source.view(); }

  airports::AirportDatabase database;
  camera::RunwayList runways;
  AirportViewpoints airportCameras{camera, runways};
  ui::ViewportsPageSource source{*store, *ops, airportCameras, camera};
};

TEST_F(ViewportsPageSourceTest, TheAircraftLineAndTheListsFollowTheStore) {
  EXPECT_EQ(view().aircraftLine, L"Aircraft: none identified yet.");
  EXPECT_EQ(view().lists[0].emptyText, L"The viewpoints show here once FS has an aircraft loaded.");
  EXPECT_FALSE(view().transferAllowed);

  loadAircraft(L"plane");
  seed(ViewKind::Interior, {test::namedViewpoint(ViewKind::Interior, L"Seat"),
                            test::namedViewpoint(ViewKind::Interior, L"Panel", 1)});
  Viewpoint far = test::namedViewpoint(ViewKind::Static, L"Far tower");
  far.pose.anchorLatitudeDeg = 48.0;  // about 111 km away: not listed
  Viewpoint near = test::namedViewpoint(ViewKind::Static, L"Apron");
  near.pose.anchorLatitudeDeg = 47.01;
  near.pose.anchorLongitudeDeg = 8.0;
  seed(ViewKind::Static, {far, near});
  const ui::ViewportsView v = view();
  EXPECT_EQ(v.aircraftLine, L"Aircraft: plane");
  EXPECT_EQ(v.lists[0].rows, (std::vector<std::wstring>{L"Seat", L"Panel"}));
  EXPECT_EQ(v.lists[1].emptyText, L"No viewpoints yet. Press + below, or right-click here, to add one.");
  EXPECT_EQ(v.lists[2].rows, std::vector<std::wstring>{L"Apron"});
  EXPECT_TRUE(v.transferAllowed);

  surroundings.moduleActive = false;
  ops->setSurroundings(surroundings);
  EXPECT_EQ(view().lists[1].emptyText, L"Available while ZeltoFS9.dll runs in FS.");
}

TEST_F(ViewportsPageSourceTest, EachKindKeepsItsSelectionAndTheSaveButtonNamesTheEnteredOne) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {test::namedViewpoint(ViewKind::Interior, L"Seat"),
                            test::namedViewpoint(ViewKind::Interior, L"Panel", 100)});
  seed(ViewKind::Exterior, {test::namedViewpoint(ViewKind::Exterior, L"Wing")});
  camera.show(ViewKind::Interior, test::poseAt(0));
  source.viewpointAction(ViewpointAction::GoTo, ViewKind::Interior, 1);
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(view().lists[0].current, 1) << "selected as soon as it is sent";
  EXPECT_EQ(view().saveLabel, L"");

  camera.show(ViewKind::Interior, test::poseAt(150), idOf(ViewKind::Interior, 1));  // moved away from Panel
  ops->setSurroundings(surroundings);
  EXPECT_EQ(view().saveLabel, L"Save 'Panel'");

  camera.show(ViewKind::Exterior, test::poseAt(0), idOf(ViewKind::Exterior, 0));  // another view
  ops->setSurroundings(surroundings);
  EXPECT_EQ(view().lists[0].current, 1) << "the interior keeps its selection";
  EXPECT_EQ(view().lists[1].current, 0);

  loadAircraft(L"other");
  seed(ViewKind::Interior, {test::namedViewpoint(ViewKind::Interior, L"Seat")});
  EXPECT_EQ(view().lists[0].current, -1) << "another aircraft starts without a selection";
}

TEST_F(ViewportsPageSourceTest, EveryRowActionReachesItsOperation) {
  loadAircraft(L"plane");
  seed(ViewKind::Exterior, {test::namedViewpoint(ViewKind::Exterior, L"Wing")});
  camera.show(ViewKind::Exterior, test::poseAt(0));
  dialogs.names = {{std::nullopt, {}}, {std::nullopt, {}}};
  dialogs.yesNo = {{false, {}}};
  dialogs.triggers = {{std::nullopt, {}}};
  dialogs.glides = {{std::nullopt, {}}};
  for (ViewpointAction a : {ViewpointAction::Add, ViewpointAction::Rename, ViewpointAction::Delete,
                            ViewpointAction::SetKey, ViewpointAction::EditCurves})
    source.viewpointAction(a, ViewKind::Exterior, 0);
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"name 4004 ", "name 4037 Wing", "Delete the viewpoint 'Wing'?",
                                                     "trigger Wing", "glide Wing"}));
  store->viewpoints(ViewKind::Exterior)[0].hasKey = true;
  source.viewpointAction(ViewpointAction::RemoveKey, ViewKind::Exterior, 0);
  EXPECT_FALSE(store->viewpoints(ViewKind::Exterior)[0].hasKey);
  source.viewpointAction(ViewpointAction::GoTo, ViewKind::Exterior, 0);
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(camera.requests[0].ref[1], idOf(ViewKind::Exterior, 0));
}

TEST_F(ViewportsPageSourceTest, TheAirportPanelShowsTheReadingOrTheNearbyAirportsAndTheirCameras) {
  source.setAirportReading(airports::AirportState::Reading, 42);
  EXPECT_EQ(view().airports.statusText, L"Reading FS2004's airports (once): 42%...");

  source.setAirportReading(airports::AirportState::Ready, 100);
  airportCameras.refresh(&database, {{1, 200}, {0, 900}}, true, true);
  ui::AirportPanelView panel = view().airports;
  EXPECT_EQ(panel.statusText, L"");
  EXPECT_EQ(panel.airports, (std::vector<std::wstring>{L"LSZB  Bern", L"LSZH  Z\u00FCrich"}));
  EXPECT_EQ(panel.selectedAirport, 0) << "the nearest";
  EXPECT_EQ(panel.cameras, std::vector<std::wstring>{L"Tower"});
  EXPECT_EQ(panel.currentCamera, -1);

  source.selectAirport(1);  // the second row: Zurich, database index 0
  EXPECT_EQ(airportCameras.selectedAirport(), 0u);
  camera.show(ViewKind::Static, test::poseAt(0));
  source.goToAirportCamera(0);
  ASSERT_EQ(camera.requests.size(), 1u);
  camera.show(ViewKind::Static, camera.requests[0].pose);
  camera.status.enteredKind = kAirportCameraKind;
  std::copy(camera.requests[0].ref + 1, camera.requests[0].ref + 4, camera.status.enteredRef);
  EXPECT_EQ(view().airports.currentCamera, 0) << "the camera's echo marks the row";

  surroundings.moduleActive = false;
  ops->setSurroundings(surroundings);
  airportCameras.refresh(&database, {{1, 200}}, true, false);
  EXPECT_EQ(view().airports.statusText, L"Airport cameras need ZeltoFS9.dll.");
}

}  // namespace
}  // namespace zelto
