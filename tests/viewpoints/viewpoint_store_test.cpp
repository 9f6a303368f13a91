/*
 * Tests ViewpointStore, which keeps one viewpoints.cam per aircraft under
 * data/camera_presets/<name> and a shared static_viewpoints.cam under the data folder. Loading an
 * aircraft pushes the file's camera settings into a CameraSettingsPort, creates missing files with
 * defaults, rewrites older text formats at once and turns saving off for files it cannot read.
 * Edits are written only after markAircraftDirty and flush, or on unload, and the camera's current
 * settings go into each write. Problems reach the user through ViewpointMessages, and the
 * folder-making callback decides whether a preset folder exists.
 */
#include "viewpoints/viewpoint_store.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

// This fake port hands the store the settings it holds and counts every write, so tests can check
// what loading pushed to the camera.
class FakeCamera final : public CameraSettingsPort {
 public:
  CameraSettings readCameraSettings() const override { return settings; }
  void setCameraSettings(const CameraSettings& s) override {
    settings = s;
    ++sets;
  }
  CameraSettings settings = defaultCameraSettings();
  int sets = 0;
};

// This fake stores each shown message as UTF-8, so tests can compare it with narrow strings.
class RecordedMessages final : public ViewpointMessages {
 public:
  void show(const std::wstring& text) override { shown.push_back(toUtf8(text)); }
  std::vector<std::string> shown;
};

// The file is read whole as raw bytes, so tests can prove that a file was left unchanged byte for
// byte.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ViewpointStoreTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    data = folder_ / "data";
    std::filesystem::create_directories(data);
  }
  // The store is built on first use, so a test can set canMakeFolders or write files before
  // construction. Resetting store_ starts a fresh store.
  ViewpointStore& store() {
    if (!store_) {
      // The folder maker counts every call and refuses while canMakeFolders is false. Otherwise it
      // reports whether the folder exists afterwards, so an existing folder counts as success even
      // if create_directories set an error.
      store_.emplace(data.wstring(), [this](const std::wstring& p) {
        ++foldersMade;
        if (!canMakeFolders) return false;
        std::error_code error;
        std::filesystem::create_directories(p, error);
        return std::filesystem::is_directory(p);
      }, camera, messages);
    }
    return *store_;
  }
  static AircraftIdentity aircraft(const std::wstring& name) {
    AircraftIdentity a;
    a.name = name;
    return a;
  }
  std::filesystem::path presets(const std::string& name) const { return data / "camera_presets" / name; }
  static Viewpoint viewpoint(ViewKind kind, const wchar_t* name, double x = 0) {
    Viewpoint v = makeViewpoint(kind);
    v.name = name;
    v.pose.offsetX = x;
    v.pose.zoom = 64;
    return v;
  }
  void writeFile(const std::filesystem::path& p, const ViewpointFile& f) {
    std::filesystem::create_directories(p.parent_path());
    // ASSERT_TRUE inside a void helper only ends the helper. The calling test carries on with its
    // next line.
    ASSERT_TRUE(writeCamFile(p.wstring(), f));
  }
  void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  std::filesystem::path data;
  test::LogCapture log;
  FakeCamera camera;
  RecordedMessages messages;
  bool canMakeFolders = true;
  int foldersMade = 0;
  std::optional<ViewpointStore> store_;
};

// Loading no aircraft resets the camera to the defaults, overriding the 3 set above. It allows no
// save and never calls the folder maker.
TEST_F(ViewpointStoreTest, NoAircraftMeansEmptyListsAndDefaultSettings) {
  camera.settings.kinds[0].groups[0].values[0] = 3;
  store().loadAircraft(std::nullopt);
  EXPECT_TRUE(log.has("Viewports: aircraft none"));
  EXPECT_EQ(camera.settings, defaultCameraSettings());
  EXPECT_FALSE(store().aircraftSavingAllowed());
  EXPECT_FALSE(store().saveAircraft());
  EXPECT_EQ(foldersMade, 0);
}

TEST_F(ViewpointStoreTest, MissingFileIsCreatedAtOnceWithTheDefaults) {
  // A slash in the aircraft name becomes nested folders: Group, then Plane.
  store().loadAircraft(aircraft(L"Group/Plane"));
  EXPECT_TRUE(log.has("Viewports: aircraft Group/Plane"));
  const std::filesystem::path file = presets("Group") / "Plane" / "viewpoints.cam";
  const CamFileRead read = readCamFile(file.wstring());
  ASSERT_EQ(read.result, CamReadResult::Read);
  EXPECT_TRUE(read.file.settingsPresent && read.file.levelsPresent);
  EXPECT_TRUE(read.file.list(ViewKind::Interior).present && read.file.list(ViewKind::Exterior).present);
  // A newly created file holds settings, levels and the interior and exterior lists, but no static
  // list.
  EXPECT_FALSE(read.file.list(ViewKind::Static).present);
  EXPECT_EQ(read.file.settings, defaultCameraSettings());
  EXPECT_TRUE(store().aircraftSavingAllowed());
  EXPECT_TRUE(messages.shown.empty());
}

// A readable binary file is taken as it is. Its static list is not loaded for the aircraft, and
// its settings and levels are applied. Because nothing was converted, the file is not rewritten.
TEST_F(ViewpointStoreTest, ReadsTheAircraftsFileAndLeavesItAsItIs) {
  ViewpointFile f;
  f.list(ViewKind::Interior) = {true, {viewpoint(ViewKind::Interior, L"Seat"), viewpoint(ViewKind::Interior, L"Panel")}};
  f.list(ViewKind::Exterior) = {true, {viewpoint(ViewKind::Exterior, L"Tail")}};
  f.list(ViewKind::Static) = {true, {viewpoint(ViewKind::Static, L"Ignored here")}};
  f.settingsPresent = true;
  f.settings.forKind(ViewKind::Static)[InputGroup::Keyboard][CameraParameter::PanSpeed] = 44;
  f.levelsPresent = true;
  f.levels[0].levels[3] = 99;
  const std::filesystem::path file = presets("plane") / "viewpoints.cam";
  writeFile(file, f);
  const std::vector<std::uint8_t> before = fileBytes(file);
  store().loadAircraft(aircraft(L"plane"));
  EXPECT_EQ(store().viewpoints(ViewKind::Interior).size(), 2u);
  EXPECT_EQ(store().viewpoints(ViewKind::Exterior).size(), 1u);
  EXPECT_TRUE(store().viewpoints(ViewKind::Static).empty());
  EXPECT_EQ(camera.settings, f.settings);
  EXPECT_EQ(store().aircraftLevels()[0].levels[3], 99);
  EXPECT_TRUE(store().aircraftSavingAllowed());
  EXPECT_EQ(fileBytes(file), before) << "a binary file that was read is not rewritten";
  // Ids: unique, non-zero.
  const auto& in = store().viewpoints(ViewKind::Interior);
  EXPECT_NE(in[0].id, 0u);
  EXPECT_NE(in[0].id, in[1].id);
  EXPECT_NE(in[1].id, store().viewpoints(ViewKind::Exterior)[0].id);
}

// A version-4 text file is rewritten as binary on load. Reading it again then reports converted
// false, and its interior mouse pan speed of 0.05 survives.
TEST_F(ViewpointStoreTest, OlderFilesAreConvertedAtOnce) {
  writeText(presets("text") / "viewpoints.cam", "ZELTO CAM 4\n[Interior]\nSeat\t0\t1\t0\t0\t0\t1\n"
                                                "[Interior Mouse]\nPanSpeed\t0.05\n");
  store().loadAircraft(aircraft(L"text"));
  CamFileRead read = readCamFile((presets("text") / "viewpoints.cam").wstring());
  ASSERT_EQ(read.result, CamReadResult::Read);
  EXPECT_FALSE(read.converted) << "rewritten in the binary format";
  ASSERT_EQ(read.file.list(ViewKind::Interior).viewpoints.size(), 1u);
  EXPECT_EQ(read.file.settings.forKind(ViewKind::Interior)[InputGroup::Mouse][CameraParameter::PanSpeed], 0.05);

  // No settings in viewpoints.cam: parameters.cam's are taken, and the file rewritten with them.
  ViewpointFile noSettings;
  noSettings.list(ViewKind::Interior).present = true;
  writeFile(presets("old") / "viewpoints.cam", noSettings);
  writeText(presets("old") / "parameters.cam", "ZELTO CAM 1\n[Parameters]\nZoomWeight\t12\n");
  store().loadAircraft(aircraft(L"old"));
  // The ZoomWeight from parameters.cam reaches the camera. Here that is checked on the exterior
  // keyboard group.
  EXPECT_EQ(camera.settings.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::ZoomWeight], 12);
  read = readCamFile((presets("old") / "viewpoints.cam").wstring());
  EXPECT_TRUE(read.file.settingsPresent);
  EXPECT_EQ(read.file.settings, camera.settings);
  EXPECT_TRUE(std::filesystem::exists(presets("old") / "parameters.cam")) << "read, never written or removed";
}

// For a file that cannot be read, a message starting with its name is shown and logged. After
// that, marking dirty, flushing, saving and unloading all leave its bytes untouched.
TEST_F(ViewpointStoreTest, UnreadableFileIsNeverOverwritten) {
  const std::filesystem::path file = presets("broken") / "viewpoints.cam";
  writeText(file, "ZELTOCAM\x07\0\0\0garbage");
  const std::vector<std::uint8_t> before = fileBytes(file);
  store().loadAircraft(aircraft(L"broken"));
  EXPECT_FALSE(store().aircraftSavingAllowed());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].rfind("viewpoints.cam could not be read", 0), 0u);
  EXPECT_TRUE(log.has("Viewports: " + messages.shown[0]));
  store().markAircraftDirty();
  store().flush();
  EXPECT_FALSE(store().saveAircraft());
  store().unloadAircraft();
  EXPECT_EQ(fileBytes(file), before);
  // Fixed (here: removed) and loaded again: saving is back.
  std::filesystem::remove(file);
  // Saving comes back only through a new load once the file is gone or readable again.
  store().loadAircraft(aircraft(L"broken"));
  EXPECT_TRUE(store().aircraftSavingAllowed());
}

TEST_F(ViewpointStoreTest, NoPresetFolderMeansDefaultSettingsAndNothingSaved) {
  // The folder cannot be made, so the camera is reset from 77 to the defaults, one message
  // explains why, and no camera_presets folder appears.
  canMakeFolders = false;
  camera.settings.kinds[1].groups[1].values[1] = 77;
  store().loadAircraft(aircraft(L"plane"));
  EXPECT_EQ(camera.settings, defaultCameraSettings());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "Zelto could not create this aircraft's preset folder.");
  EXPECT_TRUE(log.has("Viewports: Zelto could not create this aircraft's preset folder."));
  EXPECT_FALSE(store().aircraftSavingAllowed());
  EXPECT_FALSE(store().saveAircraft());
  EXPECT_FALSE(std::filesystem::exists(data / "camera_presets"));
}

TEST_F(ViewpointStoreTest, FailedFirstSaveLeavesSavingOff) {
  // A folder in the way of viewpoints.cam.tmp makes the first save of a new file fail. The message
  // then names the full path and saving stays off.
  std::filesystem::create_directories(presets("plane") / "viewpoints.cam.tmp");  // the write cannot go through
  store().loadAircraft(aircraft(L"plane"));
  EXPECT_FALSE(store().aircraftSavingAllowed());
  const std::string path = toUtf8((presets("plane") / "viewpoints.cam").wstring());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "Zelto could not save " + path + ".");
}

// The flush checks the dirty mark alone. The change is in memory but unmarked, so the file still
// lists no exterior viewpoints.
TEST_F(ViewpointStoreTest, DirtyDataIsFlushedWithTheCamerasCurrentSettings) {
  store().loadAircraft(aircraft(L"plane"));
  store().viewpoints(ViewKind::Exterior).push_back(viewpoint(ViewKind::Exterior, L"Wing", 512));
  camera.settings.forKind(ViewKind::Interior)[InputGroup::Controller][CameraParameter::ZoomWeight] = 9;
  store().flush();  // nothing marked: nothing written
  const std::filesystem::path file = presets("plane") / "viewpoints.cam";
  EXPECT_TRUE(readCamFile(file.wstring()).file.list(ViewKind::Exterior).viewpoints.empty());
  store().markAircraftDirty();
  store().flush();
  EXPECT_FALSE(store().aircraftDirty());
  const CamFileRead read = readCamFile(file.wstring());
  ASSERT_EQ(read.file.list(ViewKind::Exterior).viewpoints.size(), 1u);
  // The written settings are the camera's current ones, including the ZoomWeight of 9 set after
  // loading.
  EXPECT_EQ(read.file.settings, camera.settings);

  // A failed flush clears the mark and says so once.
  std::filesystem::create_directories(presets("plane") / "viewpoints.cam.tmp");
  store().markAircraftDirty();
  store().flush();
  // A failed flush still clears the mark, so the next flush neither retries nor repeats the
  // message.
  EXPECT_FALSE(store().aircraftDirty());
  EXPECT_EQ(messages.shown.size(), 1u);
  store().flush();
  EXPECT_EQ(messages.shown.size(), 1u);
}

// Unloading writes the marked change first, then empties the name and the lists and turns saving
// off.
TEST_F(ViewpointStoreTest, UnloadFlushesThenForgetsTheAircraft) {
  store().loadAircraft(aircraft(L"plane"));
  store().viewpoints(ViewKind::Interior).push_back(viewpoint(ViewKind::Interior, L"Seat"));
  store().markAircraftDirty();
  store().unloadAircraft();
  EXPECT_TRUE(store().aircraftName().empty());
  EXPECT_TRUE(store().viewpoints(ViewKind::Interior).empty());
  EXPECT_FALSE(store().aircraftSavingAllowed());
  EXPECT_EQ(readCamFile((presets("plane") / "viewpoints.cam").wstring()).file.list(ViewKind::Interior).viewpoints.size(), 1u);
}

// Loading the static list has three cases. A missing file allows saving but is not created yet. An
// older text file gets ids and is rewritten as binary. An unreadable file turns saving off.
TEST_F(ViewpointStoreTest, StaticList) {
  // Missing: saving allowed, the file not created now.
  store().loadStatic();
  EXPECT_TRUE(store().staticSavingAllowed());
  EXPECT_FALSE(std::filesystem::exists(data / "static_viewpoints.cam"));
  store_.reset();

  // Older text: read, ids given, rewritten at once.
  writeText(data / "static_viewpoints.cam", "ZELTO CAM 2\n[Static]\nApron\t51.47\t-0.45\t25\t270\t5\t1\n");
  store().loadStatic();
  ASSERT_EQ(store().viewpoints(ViewKind::Static).size(), 1u);
  EXPECT_NE(store().viewpoints(ViewKind::Static)[0].id, 0u);
  EXPECT_FALSE(readCamFile((data / "static_viewpoints.cam").wstring()).converted);
  store_.reset();

  // Unreadable: 730, and no save touches it.
  writeText(data / "static_viewpoints.cam", "ZELTOCAM\x06");
  store().loadStatic();
  EXPECT_FALSE(store().staticSavingAllowed());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].rfind("static_viewpoints.cam could not be read", 0), 0u);
  EXPECT_FALSE(store().saveStatic());
  // The nine bytes written above are still all there, because the refused save did not touch the
  // file.
  EXPECT_EQ(fileBytes(data / "static_viewpoints.cam").size(), 9u);
}

// With an empty data folder, the static list is neither read nor reported. The aircraft load still
// shows one message, because its preset folder cannot be made even though this callback would
// succeed.
TEST_F(ViewpointStoreTest, WithoutADataFolderNothingIsReadOrShown) {
  ViewpointStore none(L"", [](const std::wstring&) { return true; }, camera, messages);
  none.loadStatic();
  EXPECT_FALSE(none.staticSavingAllowed());
  EXPECT_TRUE(messages.shown.empty());
  none.loadAircraft(aircraft(L"plane"));
  EXPECT_EQ(messages.shown.size(), 1u) << "the aircraft's folder cannot be made";
  EXPECT_FALSE(none.saveAircraft());
}

}  // namespace
}  // namespace zelto
