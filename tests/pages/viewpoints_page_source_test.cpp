// The viewpoints page's model in the program, over a real store in a temporary folder, the real
// operations and airport cameras, and a camera whose status the test sets: what the page is
// told to show, and where its clicks go.
#include "ui/pages/viewpoints_page_source.h"

#include <gtest/gtest.h>

#include "tests/pages/dialog_fixture.h"
#include "tests/viewpoints/operations_fixture.h"
#include "ui/keys.h"
#include "ui/pages/viewpoint_dialogs.h"

namespace zelto {
namespace {

using ui::ViewpointAction;

// Zurich is merged first and becomes database index 0; Bern becomes index 1. The two airports lie
// 0.01 degrees of latitude apart. Zurich's name is stored as an ANSI byte string, and the view
// must show it as wide text with ü.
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
  // The view is rebuilt on every call, so each expectation reads the state after the steps before
  // it.
  ui::ViewportsView view() const { return source.view(); }

  airports::AirportDatabase database;
  camera::RunwayList runways;
  // Members are built in declaration order. airportCameras needs camera and runways, and source
  // needs airportCameras, so these members must stay in this order.
  AirportViewpoints airportCameras{camera, runways};
  ui::ViewportsPageSource source{*store, *ops, airportCameras, camera};
};

// Without an aircraft the interior and exterior lists cannot be added to and transfer is off, but
// the static list can still be added to. Of the two static viewpoints seeded, only the one at
// 47.01/8.0 is listed.
TEST_F(ViewportsPageSourceTest, TheAircraftLineAndTheListsFollowTheStore) {
  EXPECT_EQ(view().aircraftLine, L"Aircraft: none identified yet.");
  EXPECT_EQ(view().lists[0].emptyText, L"The viewpoints show here once FS has an aircraft loaded.");
  EXPECT_FALSE(view().transferAllowed);
  EXPECT_FALSE(view().lists[0].addable);
  EXPECT_TRUE(view().lists[2].addable) << "the static list needs no aircraft";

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

  // When the module is not active, the exterior list shows why it cannot be added to and turns off
  // adding.
  surroundings.moduleActive = false;
  ops->setSurroundings(surroundings);
  EXPECT_EQ(view().lists[1].emptyText, L"Available while ZeltoFS9.dll runs in FS.");
  EXPECT_FALSE(view().lists[1].addable);
}

// GoTo marks the row as soon as the request is sent, and the save button stays unnamed while the
// camera reports no entered viewpoint. Once the camera reports Panel as entered but at another
// pose, the button names Panel.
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

  // Loading another aircraft clears the interior selection even though a viewpoint is seeded at
  // row 0.
  loadAircraft(L"other");
  seed(ViewKind::Interior, {test::namedViewpoint(ViewKind::Interior, L"Seat")});
  EXPECT_EQ(view().lists[0].current, -1) << "another aircraft starts without a selection";
}

// The dialogs' answers are scripted: both name dialogs cancelled, the delete question answered No,
// and the key and curve dialogs cancelled. No viewpoint changes, and `asked` records each prompt.
// Add asks with string 4004 and an empty name; Rename asks with 4037 and the current name.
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
  // RemoveKey asks nothing and clears the key flag directly. GoTo sends a single request carrying
  // the viewpoint's id in ref[1].
  store->viewpoints(ViewKind::Exterior)[0].hasKey = true;
  source.viewpointAction(ViewpointAction::RemoveKey, ViewKind::Exterior, 0);
  EXPECT_FALSE(store->viewpoints(ViewKind::Exterior)[0].hasKey);
  source.viewpointAction(ViewpointAction::GoTo, ViewKind::Exterior, 0);
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(camera.requests[0].ref[1], idOf(ViewKind::Exterior, 0));
}

// While airports are being read, the panel shows only the progress text.
TEST_F(ViewportsPageSourceTest, TheAirportPanelShowsTheReadingOrTheNearbyAirportsAndTheirCameras) {
  source.setAirportReading(airports::AirportState::Reading, 42);
  EXPECT_EQ(view().airports.statusText, L"Reading FS2004's airports (once): 42%...");

  source.setAirportReading(airports::AirportState::Ready, 100);
  // Bern (index 1) is given first and becomes row 0, the selected and nearest airport; Zurich
  // (index 0) becomes row 1.
  airportCameras.refresh(&database, {{1, 200}, {0, 900}}, true, true);
  ui::AirportPanelView panel = view().airports;
  EXPECT_EQ(panel.statusText, L"");
  EXPECT_EQ(panel.airports, (std::vector<std::wstring>{L"LSZB  Bern", L"LSZH  Z\u00FCrich"}));
  EXPECT_EQ(panel.selectedAirport, 0) << "the nearest";
  EXPECT_EQ(panel.cameras, std::vector<std::wstring>{L"Tower"});
  EXPECT_EQ(panel.currentCamera, -1);

  // The panel's row numbers are not database indexes: row 1 selects database index 0.
  source.selectAirport(1);  // the second row: Zurich, database index 0
  EXPECT_EQ(airportCameras.selectedAirport(), 0u);
  camera.show(ViewKind::Static, test::poseAt(0));
  source.goToAirportCamera(0);
  ASSERT_EQ(camera.requests.size(), 1u);
  // The test plays the camera's answer: it enters the request's pose with the airport camera kind
  // and copies ref[1..3] into enteredRef. Only after this echo is the camera row marked.
  camera.show(ViewKind::Static, camera.requests[0].pose);
  camera.status.enteredKind = kAirportCameraKind;
  std::copy(camera.requests[0].ref + 1, camera.requests[0].ref + 4, camera.status.enteredRef);
  EXPECT_EQ(view().airports.currentCamera, 0) << "the camera's echo marks the row";

  // When the module is not running, the camera lists are replaced by a status text.
  surroundings.moduleActive = false;
  ops->setSurroundings(surroundings);
  airportCameras.refresh(&database, {{1, 200}}, true, false);
  EXPECT_EQ(view().airports.statusText, L"Airport cameras need ZeltoFS9.dll.");
}

// The whole way a user goes inside the window: the row's menu, the toolkit's dialogs answered
// with the keyboard, the operation, the file, and the list shown again.
class ViewportsPageInWindowTest : public ViewportsPageSourceTest {
 protected:
  // Key capture does nothing, there are no controllers and no held modifiers, and the window
  // always reports itself in front.
  struct NoCapture final : ui::CaptureInput {
    void beginKeyCapture() override {}
    void endKeyCapture() override {}
    std::vector<input::ControllerDevice> controllers() override { return {}; }
    std::uint16_t heldModifiers() override { return 0; }
    bool windowInFront() override { return true; }
  };
  // Every save or open file dialog is answered as cancelled.
  struct NoFiles final : ui::FileDialogs {
    std::optional<std::wstring> askSavePath(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::wstring> askOpenPath(const FileDialogRequest&) override { return std::nullopt; }
  };
  // The folder-creating callback only returns true and creates nothing, so the aircraft's folder
  // is created by hand before loadAircraft. The window's source shares airportCameras and camera
  // with the base fixture's source.
  void SetUp() override {
    ViewportsPageSourceTest::SetUp();
    windowStore.emplace(data.wstring(), [](const std::wstring&) { return true; }, camera, windowDialogs);
    windowStore->loadStatic();
    AircraftIdentity a;
    a.name = L"plane";
    std::filesystem::create_directories(data / "camera_presets" / "plane");
    windowStore->loadAircraft(a);
    windowOps.emplace(*windowStore, camera, windowDialogs, [] { return input::BindingLists::defaults(); });
    windowOps->setSurroundings(surroundings);
    windowSource.emplace(*windowStore, *windowOps, airportCameras, camera);
    page = &fixture.page.add<ui::ViewportsPage>(*windowSource);
    page->setBounds({0, 0, 1970, 1770});
  }
  // Right-clicks 20 px in from the list's left edge and 10 px into the given row. With the list's
  // top at 300 and a row height of 40, row 0 is clicked at y 310; this lands inside the row only
  // if rows are taller than 10 px.
  void rightClickRow(ui::ActionList& list, int row) {
    const ui::Point p{list.bounds().x + 20, list.bounds().y + row * list.rowHeight() + 10};
    fixture.host.mouseDown(p, ui::MouseButton::Right, false);
    fixture.host.mouseUp(p, ui::MouseButton::Right);
  }
  void pressDown(int times) {
    for (int i = 0; i < times; ++i) fixture.host.keyDown(ui::keys::kDown);
  }

  // windowDialogs is built from fixture.host, files and capture, so those members must be declared
  // before it.
  ui::testing::DialogFixture fixture;
  NoCapture capture;
  NoFiles files;
  ui::ToolkitViewpointDialogs windowDialogs{fixture.host, files, capture};
  std::optional<ViewpointStore> windowStore;
  std::optional<ViewpointOperations> windowOps;
  std::optional<ui::ViewportsPageSource> windowSource;
  ui::ViewportsPage* page = nullptr;
};

// Each posted task runs inside the next modal loop in the order posted: the menu first, then the
// dialog. Adding from the interior's + button while the camera is exterior shows a message; the
// Return posted beforehand answers it, and the empty queue shows that the message ran.
TEST_F(ViewportsPageInWindowTest, AddRenameAndDeleteThroughTheMenuAndTheDialogs) {
  ui::ActionList& interior = page->presets().list(ViewKind::Interior);
  camera.show(ViewKind::Exterior, test::poseAt(0));
  fixture.host.post([&] { fixture.host.keyDown(ui::keys::kReturn); });  // OK on "switch to the interior first"
  fixture.host.mouseDown({page->presets().addButton(ViewKind::Interior).bounds().x + 5,
                          page->presets().addButton(ViewKind::Interior).bounds().y + 5}, ui::MouseButton::Left, false);
  fixture.host.mouseUp({page->presets().addButton(ViewKind::Interior).bounds().x + 5,
                        page->presets().addButton(ViewKind::Interior).bounds().y + 5}, ui::MouseButton::Left);
  EXPECT_TRUE(fixture.host.queue.empty()) << "the message was shown and answered";

  camera.show(ViewKind::Interior, test::poseAt(3));
  // The menu opens with nothing highlighted, so one Down highlights item 0 (Add), two highlight
  // Rename and three highlight Delete.
  fixture.host.post([&] { pressDown(1); fixture.host.keyDown(ui::keys::kReturn); });  // "Add viewpoint..."
  fixture.host.post([&] { fixture.type(L"Seat"); fixture.host.keyDown(ui::keys::kReturn); });
  rightClickRow(interior, 0);
  EXPECT_EQ(interior.items(), std::vector<std::wstring>{L"Seat"});
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Interior), std::vector<std::string>{"Seat"});

  fixture.host.post([&] { pressDown(2); fixture.host.keyDown(ui::keys::kReturn); });  // "Rename..."
  fixture.host.post([&] { fixture.type(L"Pilot"); fixture.host.keyDown(ui::keys::kReturn); });
  rightClickRow(interior, 0);
  EXPECT_EQ(interior.items(), std::vector<std::wstring>{L"Pilot"});

  fixture.host.post([&] { pressDown(3); fixture.host.keyDown(ui::keys::kReturn); });  // "Delete"
  fixture.host.post([&] { fixture.host.keyDown(ui::keys::kY); });                     // Yes
  rightClickRow(interior, 0);
  EXPECT_TRUE(interior.items().empty());
  EXPECT_TRUE(namesInFile(aircraftFile(), ViewKind::Interior).empty());
}

// The wide string needs an explicit length of 52, because its embedded NULs would otherwise end
// it. The length is 24 + 1 for the first text, 5 + 1 for "*.cam", 15 + 1 for the second text, 3 +
// 1 for "*.*" and 1 for the closing NUL.
TEST(SystemFileFilter, EachTextAndPatternEndsWithANulAndTheListWithAnother) {
  EXPECT_EQ(ui::systemFileFilter({{L"Zelto viewpoints (*.cam)", L"*.cam"}, {L"All files (*.*)", L"*.*"}}),
            std::wstring(L"Zelto viewpoints (*.cam)\0*.cam\0All files (*.*)\0*.*\0\0", 52));
}

}  // namespace
}  // namespace zelto
