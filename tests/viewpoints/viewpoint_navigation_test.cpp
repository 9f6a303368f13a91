// Going to viewpoints, the step and switch commands, saving the camera's pose, and what the
// panel shows: the empty-list texts and the "Save" button.
#include "tests/viewpoints/operations_fixture.h"

#include "viewpoints/viewpoint_pose.h"

namespace zelto::test {
namespace {

using Nav = ViewpointOperationsTest;

// Each case changes one field of a base pose and expects the same verdict from posesEqual with the
// arguments in either order.
TEST(PoseEquality, ToleratesRoundingOnly) {
  CameraPose base = poseAt(0, 0);
  base.pitch = 100;
  base.bank = -100;
  // At 256 units to the metre, 2.56 is 0.01 m and passes while 0.011 m fails; heading 65535 is one
  // unit from 0 across the wrap; zoom is compared as a ratio, so 1.001 passes and 1.002 fails.
  const struct {
    const char* what;
    void (*change)(CameraPose&);
    bool equal;
  } cases[] = {
      {"0.01 m away", [](CameraPose& p) { p.offsetZ = 2.56; }, true},
      {"0.011 m away", [](CameraPose& p) { p.offsetY = 0.011 * 256; }, false},
      {"heading one unit across the wrap", [](CameraPose& p) { p.heading = 65535; }, true},
      {"heading two units across the wrap", [](CameraPose& p) { p.heading = -65534 + 0.0; }, false},
      {"pitch one unit", [](CameraPose& p) { p.pitch = 101; }, true},
      {"bank two units", [](CameraPose& p) { p.bank = -102; }, false},
      {"zoom ratio 1.001", [](CameraPose& p) { p.zoom = 64 * 1.001; }, true},
      {"zoom ratio 1.002", [](CameraPose& p) { p.zoom = 64 / 1.002; }, false},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so changes never add up.
    CameraPose other = base;
    c.change(other);
    EXPECT_EQ(posesEqual(ViewKind::Interior, base, other), c.equal) << c.what;
    EXPECT_EQ(posesEqual(ViewKind::Interior, other, base), c.equal) << c.what;
  }
}

// Static poses compare places on the earth: a is anchored just west of the date line and offset
// 100 m east, while b sits at a's resulting place with no offset.
TEST(PoseEquality, StaticPosesCompareTheirPlacesOnTheEarth) {
  CameraPose a;
  a.anchorLatitudeDeg = 47;
  a.anchorLongitudeDeg = 179.9999;
  a.zoom = 64;
  a.offsetX = 100 * 256;  // 100 m east, across the date line
  CameraPose b = a;
  b.offsetX = 0;
  // The place 100 m east of 179.9999 degrees wraps past the date line to a negative longitude,
  // which the next check confirms.
  b.anchorLongitudeDeg = staticPosePosition(a).longitudeDeg;
  EXPECT_LT(b.anchorLongitudeDeg, 0);
  EXPECT_TRUE(posesEqual(ViewKind::Static, a, b));
  // Two centimetres of altitude is enough to make the poses differ.
  b.anchorAltitudeMetres += 0.02;
  EXPECT_FALSE(posesEqual(ViewKind::Static, a, b));
}

// In the same view, the viewpoint's own curve, easing and time are sent; from another view, the
// same viewpoint is sent with an instant curve.
TEST_F(Nav, GoingToAViewpointGlidesWithinTheViewAndJumpsAcrossViews) {
  loadAircraft(L"plane");
  Viewpoint wing = namedViewpoint(ViewKind::Exterior, L"Wing", 300);
  // The stored numbers 5 and 1 go out as Quintic and InOut, as the checks below show.
  wing.curve = 5;
  wing.easing = 1;
  wing.transitionMs = 2500;
  seed(ViewKind::Exterior, {wing});
  camera.show(ViewKind::Exterior, poseAt(0));
  ops->goToViewpoint(ViewKind::Exterior, 0);
  camera.show(ViewKind::Interior, poseAt(0));
  ops->goToViewpoint(ViewKind::Exterior, 0);
  ASSERT_EQ(camera.requests.size(), 2u);
  const SentRequest& glide = camera.requests[0];
  EXPECT_EQ(glide.curve, camera::Curve::Quintic);
  EXPECT_EQ(glide.easing, camera::Easing::InOut);
  EXPECT_EQ(glide.transitionMs, 2500);
  EXPECT_EQ(glide.pose.offsetX, 300);
  // Kind 2 is the exterior, and the ref carries the kind and then the id.
  EXPECT_EQ(glide.viewKind, 2u);
  EXPECT_EQ(glide.ref[0], 2u);
  EXPECT_EQ(glide.ref[1], idOf(ViewKind::Exterior, 0));
  const SentRequest& jump = camera.requests[1];
  EXPECT_EQ(jump.curve, camera::Curve::Instant);
  EXPECT_EQ(jump.easing, camera::Easing::In);
  EXPECT_EQ(jump.transitionMs, 2500);

  // Neither the missing row nor an exterior viewpoint without the module sends anything, so the
  // count stays at 2.
  ops->goToViewpoint(ViewKind::Exterior, 1);  // no such row
  surroundings.moduleActive = false;          // exterior viewpoints need the module
  ops->setSurroundings(surroundings);
  ops->goToViewpoint(ViewKind::Exterior, 0);
  EXPECT_EQ(camera.requests.size(), 2u);
}

// What the camera takes up when it enters a view afresh: per kind the viewpoint last sent or
// echoed, while the kind lists it; the interior and exterior ones belong to the loaded aircraft.
TEST_F(Nav, TheSelectionHandedToTheCameraFollowsEachKindsLastViewpoint) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A", 1), namedViewpoint(ViewKind::Interior, L"B", 2)});
  seed(ViewKind::Exterior, {namedViewpoint(ViewKind::Exterior, L"Wing", 3)});
  camera.show(ViewKind::Interior, poseAt(0));
  // Going to B makes it the interior selection; the exterior selection then comes only from the
  // camera's report that Wing was entered.
  ops->goToViewpoint(ViewKind::Interior, 1);
  camera.show(ViewKind::Exterior, poseAt(3), idOf(ViewKind::Exterior, 0));  // entered by a key
  ops->setSurroundings(surroundings);
  camera::ViewpointSelection s = ops->selection();
  EXPECT_EQ(s.aircraft, L"plane");
  const camera::SelectedViewpoint& interior = s.kinds[viewKindIndex(ViewKind::Interior)];
  ASSERT_TRUE(interior.present);
  EXPECT_EQ(interior.pose.offsetX, 2);
  // ref[0] is 1 for the interior kind, and ref[1] is B's id.
  EXPECT_EQ(interior.ref[0], 1u);
  EXPECT_EQ(interior.ref[1], idOf(ViewKind::Interior, 1));
  EXPECT_TRUE(s.kinds[viewKindIndex(ViewKind::Exterior)].present);
  EXPECT_FALSE(s.kinds[viewKindIndex(ViewKind::Static)].present);

  surroundings.moduleActive = false;  // the exterior lists nothing without the module
  ops->setSurroundings(surroundings);
  EXPECT_FALSE(ops->selection().kinds[viewKindIndex(ViewKind::Exterior)].present);
  // The interior selection belonged to plane, so it is dropped when another aircraft loads.
  loadAircraft(L"other");
  s = ops->selection();
  EXPECT_EQ(s.aircraft, L"other");
  EXPECT_FALSE(s.kinds[viewKindIndex(ViewKind::Interior)].present);
}

TEST_F(Nav, ABoundKeyGoesToItsViewpoint) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A", 1), namedViewpoint(ViewKind::Interior, L"B", 2)});
  ops->goToViewpointById(idOf(ViewKind::Interior, 1));
  // No seeded viewpoint has id 9999, so only the first call sends a request.
  ops->goToViewpointById(9999);
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(camera.requests[0].pose.offsetX, 2);
}

TEST_F(Nav, StepWithinKindWrapsAndStartsFromTheEnds) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A", 1), namedViewpoint(ViewKind::Interior, L"B", 2),
                            namedViewpoint(ViewKind::Interior, L"C", 3)});
  const struct {
    int selected;  // index taken up, -1 none
    int step;
    double expectedX;
  } cases[] = {{-1, +1, 1}, {-1, -1, 3}, {2, +1, 1}, {0, -1, 3}, {1, +1, 3}, {1, -1, 1}};
  for (const auto& c : cases) {
    camera.requests.clear();
    // Operations learn which viewpoint is taken up only from the entered id in the camera status.
    camera.show(ViewKind::Interior, poseAt(0), c.selected >= 0 ? idOf(ViewKind::Interior, c.selected) : 0);
    ops->stepWithinKind(c.step);
    ASSERT_EQ(camera.requests.size(), 1u);
    EXPECT_EQ(camera.requests[0].pose.offsetX, c.expectedX) << c.selected << " " << c.step;
  }
  camera.requests.clear();
  camera.show(ViewKind::Exterior, poseAt(0));  // no exterior viewpoints
  ops->stepWithinKind(+1);
  camera.show(ViewKind::None, poseAt(0));
  ops->stepWithinKind(+1);
  // Neither an empty exterior list nor the None view sends a request.
  EXPECT_TRUE(camera.requests.empty());

  airports.count = 3;
  airports.current = 2;
  camera.show(static_cast<ViewKind>(kAirportCameraKind), poseAt(0));
  // From row 2 of 3, +1 wraps to row 0.
  ops->stepWithinKind(+1);
  EXPECT_EQ(airports.visited, std::vector<std::size_t>{0});
  // As the camera engine reports an airport camera: the static view, entered as kind 4. Steps go
  // on among the airport cameras, and the next kind after them is the interior one.
  airports.current = 0;
  camera.show(ViewKind::Static, poseAt(0), 1, kAirportCameraKind);
  ops->stepWithinKind(+1);
  EXPECT_EQ(airports.visited, (std::vector<std::size_t>{0, 1}));
}

TEST_F(Nav, StepKindGoesRoundTheAvailableKinds) {
  loadAircraft(L"plane");
  seed(ViewKind::Exterior, {namedViewpoint(ViewKind::Exterior, L"Wing", 7)});
  const struct {
    ViewKind current;
    int step;
    bool module;
    std::size_t airportCameras;
    // Kinds are numbered 1 interior, 2 exterior, 3 static and 4 airport cameras; 4 joins the ring
    // only when there are airport cameras, and without the module only the interior is left, so
    // stepping from it lands on it again.
    std::uint32_t expected;  // 0: nothing happens
  } cases[] = {
      {ViewKind::Interior, +1, true, 0, 2},   {ViewKind::Exterior, +1, true, 0, 3},
      {ViewKind::Static, +1, true, 0, 1},     {ViewKind::Static, +1, true, 2, 4},
      {ViewKind::Interior, -1, true, 2, 4},   {ViewKind::Interior, +1, false, 2, 1},
      {ViewKind::None, +1, true, 0, 1},       {ViewKind::None, -1, true, 0, 3},
      {ViewKind::None, -1, false, 0, 1},
  };
  for (const auto& c : cases) {
    camera.requests.clear();
    airports.visited.clear();
    airports.count = c.airportCameras;
    surroundings.moduleActive = c.module;
    ops->setSurroundings(surroundings);
    camera.show(c.current, poseAt(0));
    ops->stepKind(c.step);
    std::uint32_t reached = 0;
    if (!airports.visited.empty()) reached = kAirportCameraKind;
    // reached stays 0 when nothing was sent and no airport camera was visited.
    if (!camera.requests.empty()) reached = camera.requests[0].viewKind;
    EXPECT_EQ(reached, c.expected) << static_cast<int>(c.current) << " " << c.step;
  }
  // The exterior kind has a viewpoint: it is gone to; the others are switched to bare.
  surroundings.moduleActive = true;
  ops->setSurroundings(surroundings);
  camera.requests.clear();
  camera.show(ViewKind::Interior, poseAt(0));
  ops->stepKind(+1);
  ASSERT_EQ(camera.requests.size(), 1u);
  // The exterior has Wing, so a full request with x 7 goes out instead of a bare switch.
  EXPECT_FALSE(camera.requests[0].kindOnly);
  EXPECT_EQ(camera.requests[0].pose.offsetX, 7);
  // From an airport camera (the static view entered as kind 4) the ring goes on to the interior.
  camera.requests.clear();
  airports.count = 2;
  camera.show(ViewKind::Static, poseAt(0), 1, kAirportCameraKind);
  ops->stepKind(+1);
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(camera.requests[0].viewKind, 1u);

  surroundings.flying = false;
  ops->setSurroundings(surroundings);
  camera.requests.clear();
  ops->stepKind(+1);
  // Once the aircraft is no longer flying, stepKind sends nothing.
  EXPECT_TRUE(camera.requests.empty());
}

TEST_F(Nav, SwitchToKindGoesToTheFirstRowOrAsksForTheBareView) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A", 1), namedViewpoint(ViewKind::Interior, L"B", 2)});
  camera.show(ViewKind::Exterior, poseAt(0));
  ops->switchToKind(ViewKind::Interior);
  ops->switchToKind(ViewKind::Static);
  ASSERT_EQ(camera.requests.size(), 2u);
  // The interior has rows, so A (x 1) is gone to; the static list has none, so a bare switch to
  // kind 3 is requested.
  EXPECT_EQ(camera.requests[0].pose.offsetX, 1);
  EXPECT_TRUE(camera.requests[1].kindOnly);
  EXPECT_EQ(camera.requests[1].viewKind, 3u);

  // Asked again in the static view, it goes on to the airport cameras when there are any.
  camera.requests.clear();
  camera.show(ViewKind::Static, poseAt(0));
  ops->switchToKind(ViewKind::Static);
  // With no airport cameras, asking again for the static view sends the bare static request once
  // more.
  EXPECT_EQ(camera.requests.size(), 1u);
  airports.count = 1;
  ops->switchToKind(ViewKind::Static);
  EXPECT_EQ(airports.visited, std::vector<std::size_t>{0});
  // With one airport camera, row 0 is visited and no camera request is added.
  EXPECT_EQ(camera.requests.size(), 1u);
}

TEST_F(Nav, SaveCurrentPoseStoresAChangedPoseOfTheViewpointTakenUp) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat", 10)});
  const std::uint32_t id = idOf(ViewKind::Interior, 0);

  camera.show(ViewKind::Interior, poseAt(10.5), id);  // within 0.01 m: the same pose
  // Writes are blocked, so any save attempt would show a message; none shows, which means the
  // unchanged pose was not saved.
  blockWrites(aircraftFile());
  ops->saveCurrentPose();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(ops->saveButtonLabel());

  camera.show(ViewKind::Interior, poseAt(100), id);
  EXPECT_EQ(ops->saveButtonLabel(), std::optional<std::wstring>(L"Save 'Seat'"));
  // While a glide runs there is no label, and saving does nothing, not even show an error.
  camera.status.busy = 1;  // a glide runs
  EXPECT_FALSE(ops->saveButtonLabel());
  ops->saveCurrentPose();
  EXPECT_TRUE(dialogs.shown.empty());

  camera.status.busy = 0;
  ops->saveCurrentPose();  // the file is read-only
  // The failed save leaves the stored pose at 10 in memory and shows the save message exactly
  // once.
  EXPECT_EQ(store->viewpoints(ViewKind::Interior)[0].pose.offsetX, 10);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(aircraftFile())});

  unblockWrites(aircraftFile());
  ops->saveCurrentPose();
  EXPECT_EQ(readCamFile(aircraftFile().wstring()).file.list(ViewKind::Interior).viewpoints.at(0).pose.offsetX, 100);
  // After the successful save, the pose matches again, so the label is gone.
  EXPECT_FALSE(ops->saveButtonLabel());

  camera.show(ViewKind::Interior, poseAt(300));  // no viewpoint taken up
  ops->saveCurrentPose();
  EXPECT_EQ(store->viewpoints(ViewKind::Interior)[0].pose.offsetX, 100);
}

TEST_F(Nav, EmptyListTexts) {
  // 0 means the list has rows; before any aircraft loads, both aircraft lists show the no-aircraft
  // text; without the module, the exterior and static lists show the module text while the
  // interior keeps its own.
  constexpr unsigned kNone = 0, kYet = 4033, kStaticYet = 4034, kNoAircraft = 4035, kModule = 4036;
  const auto texts = [&] {
    return std::vector<unsigned>{ops->emptyListTextId(ViewKind::Interior), ops->emptyListTextId(ViewKind::Exterior),
                                 ops->emptyListTextId(ViewKind::Static)};
  };
  EXPECT_EQ(texts(), (std::vector<unsigned>{kNoAircraft, kNoAircraft, kStaticYet}));
  loadAircraft(L"plane");
  EXPECT_EQ(texts(), (std::vector<unsigned>{kYet, kYet, kStaticYet}));
  surroundings.moduleActive = false;
  ops->setSurroundings(surroundings);
  EXPECT_EQ(texts(), (std::vector<unsigned>{kYet, kModule, kModule}));
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat")});
  EXPECT_EQ(texts()[0], kNone);
}

}  // namespace
}  // namespace zelto::test

namespace zelto::test {
namespace {

// Each one-shot command reaches its operation; other ids, 23 and above included, do nothing.
TEST_F(ViewpointOperationsTest, CommandsReachTheirOperations) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A", 1), namedViewpoint(ViewKind::Interior, L"B", 2)});
  seed(ViewKind::Exterior, {namedViewpoint(ViewKind::Exterior, L"Wing", 3)});
  // Every case starts with A taken up in the interior view at x 1, so each result depends only on
  // the command.
  const std::uint32_t a = idOf(ViewKind::Interior, 0);
  const struct {
    std::uint32_t command;
    double expectedX;  // the viewpoint gone to; -1 a bare view kind, 0 nothing
    std::uint32_t expectedKind;
  } cases[] = {{14, 2, 1}, {15, 2, 1}, {16, 3, 2}, {17, -1, 4}, {18, 1, 1}, {19, 3, 2}, {20, -1, 3},
               {0, 0, 0},  {13, 0, 0}, {22, 0, 0}, {23, 0, 0}, {0xFFFF, 0, 0}};
  // One airport camera gives command 17 somewhere to go.
  airports.count = 1;
  for (const auto& c : cases) {
    camera.requests.clear();
    airports.visited.clear();
    camera.show(ViewKind::Interior, poseAt(1), a);
    ops->runCommand(c.command);
    if (c.expectedKind == kAirportCameraKind) {
      EXPECT_EQ(airports.visited.size(), 1u) << c.command;
      continue;
    }
    if (c.expectedKind == 0) {
      EXPECT_TRUE(camera.requests.empty() && airports.visited.empty()) << c.command;
      continue;
    }
    ASSERT_EQ(camera.requests.size(), 1u) << c.command;
    EXPECT_EQ(camera.requests[0].viewKind, c.expectedKind) << c.command;
    if (c.expectedX >= 0) {
      EXPECT_EQ(camera.requests[0].pose.offsetX, c.expectedX) << c.command;
    }
    // A negative expectedX marks a bare kind request.
    EXPECT_EQ(camera.requests[0].kindOnly, c.expectedX < 0) << c.command;
  }
  camera.show(ViewKind::Interior, poseAt(50), a);
  // Command 21 saves the camera's pose x 50 over A, the viewpoint taken up, and the check reads it
  // back from the file.
  ops->runCommand(21);
  EXPECT_EQ(readCamFile(aircraftFile().wstring()).file.list(ViewKind::Interior).viewpoints.at(0).pose.offsetX, 50);
}

}  // namespace
}  // namespace zelto::test
