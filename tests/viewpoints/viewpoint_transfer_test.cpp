// Exporting an aircraft's viewpoints and importing them into another, adding or replacing.
#include "tests/viewpoints/operations_fixture.h"

#include <fstream>

#include "viewpoints/viewpoint_import.h"

namespace zelto::test {
namespace {

using Transfer = ViewpointOperationsTest;

// Copies the viewpoint and gives it a key binding whose second field is 0, so tests can build
// clashing key assignments.
Viewpoint withKey(Viewpoint v, std::uint16_t key) {
  v.hasKey = true;
  v.key = {key, 0};
  return v;
}

// Names compare without regard to case, and numbering starts at 2. "GATE" collides with "gate" and
// becomes "GATE (2)". "Seat" is free while only "Seat (2)" exists. Once "Seat" is added, "seat"
// skips the taken "(2)" and gets "(3)".
TEST(ImportNames, ATakenNameGetsTheFirstFreeNumber) {
  std::vector<Viewpoint> list = {namedViewpoint(ViewKind::Interior, L"gate"),
                                 namedViewpoint(ViewKind::Interior, L"Seat (2)")};
  EXPECT_EQ(unusedViewpointName(list, L"Wing"), L"Wing");
  EXPECT_EQ(unusedViewpointName(list, L"GATE"), L"GATE (2)");
  EXPECT_EQ(unusedViewpointName(list, L"Seat"), L"Seat");
  list.push_back(namedViewpoint(ViewKind::Interior, L"Seat"));
  EXPECT_EQ(unusedViewpointName(list, L"seat"), L"seat (3)");
}

// Renaming and key checks run against lists that grow as items are added. The first imported
// "Gate" clashes with "gate" and becomes "Gate (2)"; it loses key 0x70 because the static Tower
// already has it. The second "Gate" then clashes with "Gate (2)" as well and becomes "Gate (3)";
// it keeps 0x71. Wing loses 0x71 to that Gate (3), but keeps its button because no list uses that
// button.
TEST(ImportNames, AddingRenamesAgainstTheGrowingListAndDropsKeysInUse) {
  std::vector<Viewpoint> interior = {namedViewpoint(ViewKind::Interior, L"gate")};
  std::vector<Viewpoint> exterior;
  std::vector<Viewpoint> statics = {withKey(namedViewpoint(ViewKind::Static, L"Tower"), 0x70)};
  ViewpointFile file;
  file.list(ViewKind::Interior) = {true, {withKey(namedViewpoint(ViewKind::Interior, L"Gate"), 0x70),
                                          withKey(namedViewpoint(ViewKind::Interior, L"Gate"), 0x71)}};
  Viewpoint wing = withKey(namedViewpoint(ViewKind::Exterior, L"Wing"), 0x71);  // taken by the import's own Gate (3)
  wing.hasButton = true;
  wing.button = {1, 2, 0, 5, 0};
  file.list(ViewKind::Exterior) = {true, {wing}};
  // The statics list is passed in even though the file has no static viewpoints, so keys used
  // there still count as taken.
  EXPECT_EQ(addImportedViewpoints({&interior, &exterior, &statics}, file), 2u);
  ASSERT_EQ(interior.size(), 3u);
  EXPECT_EQ(interior[1].name, L"Gate (2)");
  EXPECT_FALSE(interior[1].hasKey);
  EXPECT_EQ(interior[2].name, L"Gate (3)");
  EXPECT_TRUE(interior[2].hasKey);
  ASSERT_EQ(exterior.size(), 1u);
  EXPECT_FALSE(exterior[0].hasKey);
  EXPECT_TRUE(exterior[0].hasButton);
}

// Fixture for the export and import flows. Scripted dialogs hand back paths and import modes in
// turn, and record what was asked and shown.
class TransferTest : public ViewpointOperationsTest {
 protected:
  // An export of an aircraft "donor" with the given lists, settings and levels.
  std::wstring exported(std::vector<Viewpoint> interior, std::vector<Viewpoint> exterior) {
    // Export needs a loaded aircraft; "donor" fixes the proposed file name and the wording of the
    // messages.
    loadAircraft(L"donor");
    seed(ViewKind::Interior, std::move(interior));
    seed(ViewKind::Exterior, std::move(exterior));
    // The non-default pan speed and effect level mark the exported settings, so a later import can
    // be seen to bring them back.
    camera.settings.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::PanSpeed] = 77;
    store->aircraftLevels()[0].levels[0] = 11;
    const std::wstring path = (folder_ / "donor export.cam").wstring();
    dialogs.paths = {{path}};
    ops->exportViewpoints();
    // Resetting to defaults after export means any 77 found later must have come from an import.
    camera.settings = defaultCameraSettings();
    return path;
  }
  // Writes a hand-built file straight to disk, skipping the export flow; the write must succeed.
  std::wstring file(const ViewpointFile& f, const char* name) {
    const std::wstring path = (folder_ / name).wstring();
    EXPECT_TRUE(writeCamFile(path, f));
    return path;
  }
};

TEST_F(TransferTest, ExportOffersTheAircraftsNameAndWritesWhatTheAircraftSaves) {
  const std::wstring path = exported({namedViewpoint(ViewKind::Interior, L"Seat")}, {});
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  const FileDialogRequest& r = dialogs.fileRequests[0];
  EXPECT_EQ(r.title, L"Export donor's viewpoints and camera settings");
  // The proposed name is the aircraft name plus ".cam".
  EXPECT_EQ(r.proposedName, L"donor.cam");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].text, L"Zelto viewpoints (*.cam)");
  EXPECT_EQ(r.filters[0].pattern, L"*.cam");
  EXPECT_EQ(r.filters[1].pattern, L"*.*");
  const std::string message = "donor's viewpoints and camera settings were exported to " + toUtf8(path) + ".";
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{message});
  // The same message is shown to the user and logged with the "Viewports: " prefix.
  EXPECT_TRUE(log.has("Viewports: " + message));
  const CamFileRead read = readCamFile(path);
  ASSERT_EQ(read.result, CamReadResult::Read);
  EXPECT_EQ(read.file.list(ViewKind::Interior).viewpoints.at(0).name, L"Seat");
  EXPECT_EQ(read.file.settings.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::PanSpeed], 77);
  EXPECT_EQ(read.file.levels[0].levels[0], 11);
}

TEST_F(TransferTest, ExportStopsOnCancelAChangedAircraftOrAFailedWrite) {
  loadAircraft(L"plane");
  const std::filesystem::path target = folder_ / "out.cam";
  // The first export is cancelled. The second returns a path but loads another aircraft while the
  // dialog is open, so export gives up without writing or showing anything.
  dialogs.paths = {{std::nullopt}, {target.wstring(), [&] { loadAircraft(L"other"); }}};
  ops->exportViewpoints();
  loadAircraft(L"plane");
  ops->exportViewpoints();
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(dialogs.shown.empty());
  // With the target blocked, the failed write is reported with the usual save message.
  blockWrites(target);
  dialogs.paths = {{target.wstring()}};
  ops->exportViewpoints();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(target)});
}

// No mode is scripted, so the test shows that an aircraft with no viewpoints is never asked
// whether to add or replace.
TEST_F(TransferTest, ImportIntoAnEmptyAircraftReplacesWithoutAsking) {
  Viewpoint seat = withKey(namedViewpoint(ViewKind::Interior, L"Seat", 5), 0x41);
  const std::wstring path = exported({seat}, {namedViewpoint(ViewKind::Exterior, L"Wing")});
  loadAircraft(L"plane");
  dialogs.shown.clear();
  dialogs.paths = {{path}};
  ops->importViewpoints();
  EXPECT_EQ(dialogs.fileRequests.back().title, L"Import viewpoints and camera settings for plane");
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"Seat"});
  // Replacing keeps key bindings, because nothing already on the aircraft can clash with them.
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior)[0].hasKey) << "replacing keeps keys";
  // Stored viewpoints get a non-zero id, while makeViewpoint leaves it at 0.
  EXPECT_NE(store->viewpoints(ViewKind::Interior)[0].id, 0u);
  EXPECT_EQ(camera.settings.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::PanSpeed], 77);
  EXPECT_EQ(store->aircraftLevels()[0].levels[0], 11);
  // The replaced lists are also written to the aircraft's own file.
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Exterior), std::vector<std::string>{"Wing"});
  EXPECT_TRUE(log.has("Viewports: imported " + toUtf8(path) + " (replacing)"));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"This aircraft's viewpoints and camera settings are now those of " +
                                                    toUtf8(path) + "."});
  EXPECT_EQ(ops->rows(ViewKind::Interior).size(), 1u);
}

// In Add mode the file's camera settings are ignored, so a file holding only settings changes
// nothing. The success message is still shown.
TEST_F(TransferTest, AddingOnlyCameraSettingsAddsNothingAndKeepsTheSettings) {
  ViewpointFile settingsOnly;
  settingsOnly.settingsPresent = true;
  settingsOnly.settings.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed] = 99;
  const std::wstring path = file(settingsOnly, "settings.cam");
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Seat")});
  dialogs.paths = {{path}};
  dialogs.modes = {{ImportMode::Add}};
  ops->importViewpoints();
  EXPECT_EQ(dialogs.asked.back(),
            "This aircraft has viewpoints already. Add the file's viewpoints to them, or replace this aircraft's "
            "viewpoints and camera settings with the file's?");
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"Seat"});
  EXPECT_EQ(camera.settings, defaultCameraSettings());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"The viewpoints of " + toUtf8(path) + " were added."});
  EXPECT_TRUE(log.has("Viewports: imported " + toUtf8(path) + " (adding)"));
}

TEST_F(TransferTest, AddingRenamesAndSaysWhenKeysWereLeftOff) {
  const std::wstring path = exported({withKey(namedViewpoint(ViewKind::Interior, L"Gate"), 0x41),
                                      namedViewpoint(ViewKind::Interior, L"Gate")}, {});
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {withKey(namedViewpoint(ViewKind::Interior, L"gate"), 0x41)});
  dialogs.shown.clear();
  dialogs.paths = {{path}};
  dialogs.modes = {{ImportMode::Add}};
  ops->importViewpoints();
  // The existing "gate" takes both the name and key 0x41. The two incoming viewpoints become "Gate
  // (2)" (its key dropped) and "Gate (3)".
  EXPECT_EQ(namesInFile(aircraftFile(), ViewKind::Interior), (std::vector<std::string>{"gate", "Gate (2)", "Gate (3)"}));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"The viewpoints of " + toUtf8(path) +
                                                    " were added. Keys or buttons this aircraft's viewpoints use "
                                                    "already were left off the new ones."});
  // Only the aircraft's own binding remains, since neither new viewpoint brought a usable key.
  EXPECT_EQ(ops->keyBindings().size(), 1u);
}

// If the aircraft file cannot be written, replace is rolled back in memory too: viewpoints, camera
// settings and effect levels return to their earlier values.
TEST_F(TransferTest, AFailedImportPutsEverythingBack) {
  const std::wstring path = exported({namedViewpoint(ViewKind::Interior, L"New")}, {});
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Old")});
  const AircraftEffectLevels levels = store->aircraftLevels();
  blockWrites(aircraftFile());
  dialogs.shown.clear();
  dialogs.paths = {{path}};
  dialogs.modes = {{ImportMode::Replace}};
  ops->importViewpoints();
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"Old"});
  EXPECT_EQ(camera.settings, defaultCameraSettings());
  EXPECT_EQ(store->aircraftLevels(), levels);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{savedMessage(aircraftFile())});
  // The "imported" log line is written only after the save succeeds.
  EXPECT_FALSE(log.has("Viewports: imported " + toUtf8(path) + " (replacing)"));
}

// The three imports below use the three scripted paths in turn: a file readCamFile does not
// accept, a file that does not exist, and a file with static viewpoints only.
TEST_F(TransferTest, FilesThatCannotBeImportedAreNamed) {
  const std::filesystem::path foreign = folder_ / "notes.cam";
  std::ofstream(foreign, std::ios::binary) << "ZELTOCAM\x07";
  ViewpointFile staticOnly;
  staticOnly.list(ViewKind::Static) = {true, {namedViewpoint(ViewKind::Static, L"Tower")}};
  const std::wstring empty = file(staticOnly, "static.cam");
  loadAircraft(L"plane");
  dialogs.paths = {{foreign.wstring()}, {(folder_ / "missing.cam").wstring()}, {empty}};
  ops->importViewpoints();
  ops->importViewpoints();
  ops->importViewpoints();
  // An unreadable file and a missing file get the same message.
  const std::string notOurs = " could not be read: it is not a Zelto viewpoints file, or it comes from a newer Zelto.";
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                               toUtf8(foreign.wstring()) + notOurs, toUtf8((folder_ / "missing.cam").wstring()) + notOurs,
                               toUtf8(empty) + " has no interior or exterior viewpoints or camera settings to import."}));
  EXPECT_TRUE(log.has("Viewports: " + toUtf8(empty) + " has no interior or exterior viewpoints or camera settings to import."));
}

TEST_F(TransferTest, ImportStopsWhenTheQuestionIsCancelledOrTheAircraftChanged) {
  const std::wstring path = exported({namedViewpoint(ViewKind::Interior, L"New")}, {});
  loadAircraft(L"plane");
  seed(ViewKind::Interior, {namedViewpoint(ViewKind::Interior, L"Old")});
  dialogs.shown.clear();
  // Three path answers but only two mode answers: the third import stops at the file dialog before
  // it can ask for a mode.
  dialogs.paths = {{path}, {path}, {path, [&] { loadAircraft(L"other"); }}};
  // First the question is cancelled. Then Replace is chosen, but another aircraft is loaded while
  // the question is open, so the import stops.
  dialogs.modes = {{ImportMode::Cancel}, {ImportMode::Replace, [&] { loadAircraft(L"other"); }}};
  ops->importViewpoints();
  ops->importViewpoints();
  // The previous import left "other" loaded, so "plane" is loaded again for the last attempt.
  loadAircraft(L"plane");
  ops->importViewpoints();
  // Reloading shows that "plane"'s stored list is untouched, not just the one in memory.
  loadAircraft(L"plane");
  EXPECT_EQ(names(ViewKind::Interior), std::vector<std::string>{"Old"});
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace zelto::test
