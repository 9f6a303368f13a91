// Adding, renaming, deleting, binding and editing viewpoints: the dialogs' answers, the checks
// after each dialog, and the undo of a failed save.
#include "tests/viewpoints/operations_fixture.h"

namespace zelto::test {
namespace {

using Ops = ViewpointOperationsTest;

// Each case shows a view other than the one being added, including no view at all. The add then
// stops with a message naming the wanted view, shows it in a dialog and also logs it behind the
// "Viewports: " prefix.
TEST_F(Ops, AddNeedsTheViewItIsFor) {
  loadAircraft(L"plane");
  const struct {
    ViewKind kind;
    ViewKind showing;
    const char* message;
  } cases[] = {
      {ViewKind::Interior, ViewKind::Exterior, "Switch FS2004 to the interior view (its virtual cockpit) first."},
      {ViewKind::Exterior, ViewKind::None, "Switch FS2004 to the exterior view (its spot view) first."},
      {ViewKind::Static, ViewKind::Interior, "Switch FS2004 to the static view (its tower view) first."},
  };
  // The cases run in one test, so every message lands in the same dialogs.shown list, and only its
  // last entry belongs to the current case.
  for (const auto& c : cases) {
    camera.show(c.showing, poseAt(1));
    ops->addViewpoint(c.kind);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back(), c.message);
    EXPECT_TRUE(log.has(std::string("Viewports: ") + c.message));
  }
  EXPECT_TRUE(dialogs.asked.empty()) << "no name is asked for a pose that cannot be taken";
}

// The pose is read after the name dialog closes, not before it opens. The camera moves from offset
// 100 to 200 inside the dialog, and the stored record must hold 200.
TEST_F(Ops, AddStoresTheNameAndThePoseAfterTheDialogAndSelectsTheRecord) {
  loadAircraft(L"plane");
  camera.show(ViewKind::Interior, poseAt(100, 30));
  CameraPose moved = poseAt(200, 40);
  moved.anchorLatitudeDeg = 5;  // an anchor never belongs to an interior viewpoint
  // The second element runs while the dialog is open. The leading tab and the spaces around the
  // name must be trimmed away before the name is stored.
  dialogs.names.push_back({L"\t Captain's seat ", [&] { camera.show(ViewKind::Interior, moved); }});
  ops->addViewpoint(ViewKind::Interior);

  // The prompt is asked once, and its text is the expected string exactly, including the trailing
  // space after the number.
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"name 4004 "});
  ASSERT_EQ(store->viewpoints(ViewKind::Interior).size(), 1u);
  const Viewpoint& v = store->viewpoints(ViewKind::Interior)[0];
  EXPECT_EQ(v.name, L"Captain's seat");
  EXPECT_EQ(v.pose.offsetX, 200);
  EXPECT_EQ(v.pose.anchorLatitudeDeg, 0);
  EXPECT_NE(v.id, 0u);
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Interior), std::vector<std::string>{"Captain's seat"});
  // After a successful add, exactly one camera request is sent, jumping instantly to the new
  // record, whose id travels in the second slot of ref.
  ASSERT_EQ(camera.requests.size(), 1u);
  EXPECT_EQ(camera.requests[0].curve, camera::Curve::Instant);
  EXPECT_EQ(camera.requests[0].ref[0], 1u);
  EXPECT_EQ(camera.requests[0].ref[1], v.id);
  // The new record also appears at once in the rows shown for its kind.
  EXPECT_EQ(ops->rows(ViewKind::Interior).size(), 1u);
}

// Only the first viewpoint of a kind copies the aircraft's stored effect levels. Here 77 is set in
// advance and reappears in the first record, while the second record gets defaultEffectLevels for
// exterior views.
TEST_F(Ops, AFirstViewpointStartsWithTheAircraftsLevelsLaterOnesWithTheDefaults) {
  loadAircraft(L"plane");
  store->aircraftLevels()[1].levels[0] = 77;
  camera.show(ViewKind::Exterior, poseAt(1));
  dialogs.names = {{L"First"}, {L"Second"}};
  ops->addViewpoint(ViewKind::Exterior);
  ops->addViewpoint(ViewKind::Exterior);
  ASSERT_EQ(store->viewpoints(ViewKind::Exterior).size(), 2u);
  EXPECT_EQ(store->viewpoints(ViewKind::Exterior)[0].effects.levels[0], 77);
  EXPECT_EQ(store->viewpoints(ViewKind::Exterior)[1].effects, defaultEffectLevels(ViewKind::Exterior));
}

// Three answers are queued in this order: a cancelled dialog, a switch to another aircraft while
// the dialog is open, and a switch of view while the dialog is open.
TEST_F(Ops, AddStopsQuietlyOnCancelOrWhenTheAircraftChangedMeanwhile) {
  loadAircraft(L"plane");
  camera.show(ViewKind::Interior, poseAt(1));
  dialogs.names = {{std::nullopt},
                   {L"Seat", [&] { loadAircraft(L"other"); }},
                   {L"Seat", [&] { camera.show(ViewKind::Exterior, poseAt(1)); }}};
  ops->addViewpoint(ViewKind::Interior);  // cancelled
  ops->addViewpoint(ViewKind::Interior);  // another aircraft now
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior).empty());
  // Neither a cancel nor an aircraft change shows any message, which is why the add stops quietly.
  EXPECT_TRUE(dialogs.shown.empty());
  loadAircraft(L"plane");
  // The view check is repeated after the dialog. Because the camera now shows the exterior view,
  // the add reports the same message that a check made beforehand would have shown.
  ops->addViewpoint(ViewKind::Interior);  // the view changed while the dialog was open
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior).empty());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Switch FS2004 to the interior view (its virtual cockpit) first."});
  // None of the three attempts reaches the camera.
  EXPECT_TRUE(camera.requests.empty());
}

// When the save fails, the appended record is rolled back, so neither the store nor the rows keep
// it. Only the save message is shown, and the camera never jumps.
TEST_F(Ops, AFailedAddLeavesNoRecord) {
  loadAircraft(L"plane");
  blockWrites(aircraftFile());
  camera.show(ViewKind::Interior, poseAt(1));
  dialogs.names = {{L"Seat"}};
  ops->addViewpoint(ViewKind::Interior);
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior).empty());
  EXPECT_TRUE(ops->rows(ViewKind::Interior).empty());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(aircraftFile())});
  EXPECT_TRUE(camera.requests.empty());
}

// The far pose lies 3705 m north, one metre beyond 2 nautical miles (2 × 1852 = 3704 m). It is
// added but then not listed, so a message explains when it will be listed. The near one is listed
// and adds silently.
TEST_F(Ops, AStaticViewpointFarFromTheAircraftIsSaidToBeListedOnlyNearIt) {
  CameraPose near;  // the anchor is where the aircraft is
  near.anchorLatitudeDeg = 47.0;
  near.anchorLongitudeDeg = 8.0;
  near.anchorAltitudeMetres = 500;
  near.zoom = 64;
  CameraPose far = near;
  // The offset is scaled by 256 per metre, so 3705.0 * 256 stands for 3705 m.
  far.offsetZ = 3705.0 * 256;  // 3705 m north
  camera.show(ViewKind::Static, far);
  dialogs.names = {{L"Far"}, {L"Near"}};
  ops->addViewpoint(ViewKind::Static);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Added 'Far'. It is listed whenever the aircraft is within 2 nm of it."});
  EXPECT_TRUE(log.has("Viewports: Added 'Far'. It is listed whenever the aircraft is within 2 nm of it."));
  camera.show(ViewKind::Static, near);
  ops->addViewpoint(ViewKind::Static);
  // Adding the near viewpoint showed nothing further, so the dialog list still holds only the far
  // message.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(namesInFile(staticFile(), ViewKind::Static), (std::vector<std::string>{"Far", "Near"}));
  // Both records are saved to the static file, but only index 1 (Near) is a row.
  EXPECT_EQ(ops->rows(ViewKind::Static), std::vector<std::size_t>{1});
}

// The limit is inclusive at 3704 m. In the three records, 3704.0 m straight above the aircraft is
// listed, 3704.1 m is not, and 0 m is listed, which gives rows {0, 2}.
TEST_F(Ops, StaticRowsAreTheViewpointsWithin2NauticalMiles) {
  const GeoPosition aircraft{47.0, 8.0, 500.0};
  std::vector<Viewpoint> list;
  for (double metres : {3704.0, 3704.1, 0.0}) {
    Viewpoint v = namedViewpoint(ViewKind::Static, L"Spot");
    v.pose.anchorLatitudeDeg = aircraft.latitudeDeg;
    v.pose.anchorLongitudeDeg = aircraft.longitudeDeg;
    v.pose.anchorAltitudeMetres = aircraft.altitudeMetres + metres;  // straight above
    v.pose.offsetX = 0;
    list.push_back(v);
  }
  seed(ViewKind::Static, list);
  EXPECT_EQ(ops->rows(ViewKind::Static), (std::vector<std::size_t>{0, 2}));
  // With no known aircraft position, no static viewpoint can be placed within range, so the rows
  // become empty.
  surroundings.aircraftPosition.reset();
  ops->setSurroundings(surroundings);
  EXPECT_TRUE(ops->rows(ViewKind::Static).empty());
}

// A name that trims to the current one ends the rename without a save. A real change that fails to
// save puts the old name back.
TEST_F(Ops, RenameSavesANewNameOnlyAndUndoesAFailedSave) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat")});
  blockWrites(aircraftFile());  // any write would show 716
  dialogs.names = {{L" Seat "}};
  ops->renameViewpoint(ViewKind::Interior, 0);
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"name 4037 Seat"});
  EXPECT_TRUE(dialogs.shown.empty()) << "the same name writes nothing";

  dialogs.names = {{L"Pilot"}};
  ops->renameViewpoint(ViewKind::Interior, 0);
  // The save failed, so the in-memory name went back to "Seat". Its only trace is the save
  // message.
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"Seat"});
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(aircraftFile())});

  // Once writes are allowed again, the same rename reaches the file.
  unblockWrites(aircraftFile());
  dialogs.names = {{L"Pilot"}};
  ops->renameViewpoint(ViewKind::Interior, 0);
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Interior), std::vector<std::string>{"Pilot"});
}

// A record that moved or went away while its dialog was open is left alone.
TEST_F(Ops, DialogsActOnlyOnARecordStillInItsPlace) {
  // Each dialog records which record it opened for. When the dialog closes, the action runs only
  // if that same record is still at the same index.
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"A"), namedViewpoint(ViewKind::Interior, L"B")});
  const auto removeFirst = [&] { store->viewpoints(ViewKind::Interior).erase(store->viewpoints(ViewKind::Interior).begin()); };
  dialogs.names = {{L"New", removeFirst}};
  // Index 1 no longer exists after the first record is erased. B now sits at index 0 and keeps its
  // name.
  ops->renameViewpoint(ViewKind::Interior, 1);  // B is now at index 0
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"B"});

  // Reloading gives the records new ids, so index 0 no longer holds the record the delete was
  // asked for, even though its name is the same.
  dialogs.yesNo = {{true, [&] { loadAircraft(L"plane"); }}};  // reloaded: same names, new ids
  ops->deleteViewpoint(ViewKind::Interior, 0);
  EXPECT_EQ(names(ViewKind::Interior), (std::vector<std::string>{"A", "B"}));

  ViewpointGlide glide{1, 1, 500};
  // The glide dialog switches to another aircraft, so the edit must not land on that aircraft or
  // on the reloaded plane.
  dialogs.glides = {{glide, [&] { loadAircraft(L"other"); }}};
  loadAircraft(L"plane");
  ops->editTransition(ViewKind::Interior, 0);
  loadAircraft(L"plane");
  // The reload shows that nothing was written: the curve still has its default value.
  EXPECT_EQ(store->viewpoints(ViewKind::Interior)[0].curve, kDefaultCurve);
}

// Answering No leaves all three records in place. A Yes whose save fails puts Tail back at its old
// index, so the order stays Wing, Tail, Nose.
TEST_F(Ops, DeleteAsksAndPutsTheRecordBackWhenTheFileIsReadOnly) {
  loadAircraft(L"plane");
  seed(ViewKind::Exterior, {namedViewpoint(ViewKind::Exterior, L"Wing"), namedViewpoint(ViewKind::Exterior, L"Tail"),
                            namedViewpoint(ViewKind::Exterior, L"Nose")});
  dialogs.yesNo = {{false}};
  ops->deleteViewpoint(ViewKind::Exterior, 1);
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"Delete the viewpoint 'Tail'?"});
  EXPECT_EQ(names(ViewKind::Exterior).size(), 3u);

  blockWrites(aircraftFile());
  dialogs.yesNo = {{true}};
  ops->deleteViewpoint(ViewKind::Exterior, 1);
  EXPECT_EQ(names(ViewKind::Exterior), (std::vector<std::string>{"Wing", "Tail", "Nose"}));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(aircraftFile())});

  unblockWrites(aircraftFile());
  dialogs.yesNo = {{true}};
  ops->deleteViewpoint(ViewKind::Exterior, 1);
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Exterior), (std::vector<std::string>{"Wing", "Nose"}));
}

// Without a loaded aircraft, saving is not allowed. The add still asks for a name, which consumes
// the one queued answer, but stores nothing.
TEST_F(Ops, NothingChangesWhileTheKindsFileMayNotBeSaved) {
  camera.show(ViewKind::Interior, poseAt(1));
  dialogs.names = {{L"Seat"}};
  ops->addViewpoint(ViewKind::Interior);  // no aircraft
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior).empty());
  // The rename stops before asking, because there is no record and no file it could save to.
  ops->renameViewpoint(ViewKind::Interior, 0);
  EXPECT_TRUE(dialogs.names.empty()) << "the name was asked once, by add";
}

// This builds a keyboard trigger with the given key, modifiers and display name, leaving the
// button part unset.
ViewpointTrigger keyTrigger(std::uint16_t key, std::uint16_t modifiers, const wchar_t* name) {
  ViewpointTrigger t;
  t.key = {key, modifiers};
  t.displayName = name;
  return t;
}

// The conflict question lists every current owner of the key: commands first, then viewpoints that
// are listed near the aircraft, which is why Tower's anchor is placed at the aircraft. Refusing
// leaves the viewpoint without a key.
TEST_F(Ops, SetAKeyAsksBeforeSharingItWithCommandsOrOtherViewpoints) {
  loadAircraft(L"plane");
  Viewpoint tower = namedViewpoint(ViewKind::Static, L"Tower");
  tower.pose.anchorLatitudeDeg = surroundings.aircraftPosition->latitudeDeg;  // listed near the aircraft
  tower.pose.anchorLongitudeDeg = surroundings.aircraftPosition->longitudeDeg;
  tower.hasKey = true;
  tower.key = {0x70, 0};
  seed(ViewKind::Static, {tower});
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat")});
  ASSERT_TRUE(commands.addKey(16, {0x70, 0}));  // "Next viewpoint"

  dialogs.triggers = {{keyTrigger(0x70, 0, L"F1")}};
  dialogs.yesNo = {{false}};
  ops->setViewpointKey(ViewKind::Interior, 0);
  // asked[0] is the trigger prompt, so asked[1] is the conflict question that follows it.
  EXPECT_EQ(dialogs.asked[1],
            "F1 is already used for: Next viewpoint, the viewpoint 'Tower'.\n\nIf you keep it, it does both. Use it for \"Seat\" as well?");
  EXPECT_FALSE(store->viewpoints(ViewKind::Interior)[0].hasKey);

  dialogs.triggers = {{keyTrigger(0x70, 0, L"F1")}};
  dialogs.yesNo = {{true}};
  ops->setViewpointKey(ViewKind::Interior, 0);
  // Accepting shares the key: the file holds it for Seat, and Tower keeps its own binding.
  const Viewpoint saved = readCamFile(aircraftFile().wstring()).file.list(ViewKind::Interior).viewpoints.at(0);
  EXPECT_TRUE(saved.hasKey);
  EXPECT_EQ(saved.key, (input::KeyBinding{0x70, 0}));
  EXPECT_TRUE(store->viewpoints(ViewKind::Static)[0].hasKey) << "the other owners keep it";

  // Its own key is no conflict; a key nobody uses asks nothing.
  dialogs.asked.clear();
  dialogs.triggers = {{keyTrigger(0x71, input::kModCtrl, L"Ctrl+F2")}};
  // Tower already holds F1, but it is rebound here to Ctrl+F2, which nobody uses, so only the
  // trigger prompt is asked.
  ops->setViewpointKey(ViewKind::Static, 0);
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"trigger Tower"});
  EXPECT_EQ(store->viewpoints(ViewKind::Static)[0].key, (input::KeyBinding{0x71, input::kModCtrl}));
}

// A button trigger fills only the button fields, so the earlier key binding stays, and
// buttonBindings gains one entry.
TEST_F(Ops, AButtonReplacesOnlyTheButtonAndRemoveClearsBoth) {
  loadAircraft(L"plane");
  Viewpoint seat = namedViewpoint(ViewKind::Interior, L"Seat");
  seat.hasKey = true;
  seat.key = {0x41, 0};
  seed(ViewKind::Interior, {seat});
  ViewpointTrigger button;
  button.isButton = true;
  button.button = {0x046D, 0xC215, 0, 3, 0};
  button.displayName = L"Stick: Button 4";
  dialogs.triggers = {{button}};
  ops->setViewpointKey(ViewKind::Interior, 0);
  const Viewpoint& v = store->viewpoints(ViewKind::Interior)[0];
  EXPECT_TRUE(v.hasKey && v.hasButton);
  EXPECT_EQ(v.button, button.button);
  EXPECT_EQ(ops->buttonBindings().size(), 1u);

  // The removal fails to save and restores both bindings. After writes are allowed again, it
  // clears both in the store, in keyBindings and in the file.
  blockWrites(aircraftFile());
  ops->removeViewpointKey(ViewKind::Interior, 0);
  // v is a reference into the store, so it shows the restored record directly.
  EXPECT_TRUE(v.hasKey && v.hasButton) << "a failed save restores the record";
  unblockWrites(aircraftFile());
  ops->removeViewpointKey(ViewKind::Interior, 0);
  EXPECT_FALSE(v.hasKey || v.hasButton);
  EXPECT_TRUE(ops->keyBindings().empty());
  EXPECT_FALSE(readCamFile(aircraftFile().wstring()).file.list(ViewKind::Interior).viewpoints.at(0).hasKey);
}

// The transition time is snapped when stored: 1025 ms is saved as 1050 ms, while the curve and
// easing are kept as given.
TEST_F(Ops, EditTransitionStoresTheGlideOnItsGrid) {
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat")});
  dialogs.glides = {{ViewpointGlide{6, 1, 1025}}};
  ops->editTransition(ViewKind::Interior, 0);
  const Viewpoint saved = readCamFile(aircraftFile().wstring()).file.list(ViewKind::Interior).viewpoints.at(0);
  EXPECT_EQ(saved.curve, 6u);
  EXPECT_EQ(saved.easing, 1u);
  EXPECT_EQ(saved.transitionMs, 1050);

  // A failed save restores the previous glide, so the store keeps curve 6 and 1050 ms rather than
  // the new 0 and 300.
  blockWrites(aircraftFile());
  dialogs.glides = {{ViewpointGlide{0, 0, 300}}};
  ops->editTransition(ViewKind::Interior, 0);
  EXPECT_EQ(store->viewpoints(ViewKind::Interior)[0].curve, 6u);
  EXPECT_EQ(store->viewpoints(ViewKind::Interior)[0].transitionMs, 1050);
}

}  // namespace
}  // namespace zelto::test
