// A store in a temporary data folder, a camera whose status the test sets, and dialogs that
// answer from a script, for the viewpoint operations' tests.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "viewpoints/viewpoint_operations.h"

namespace zelto::test {

// One call the fake camera received: either a full viewpoint request or, when kindOnly is set, a
// bare switch of view kind where only viewKind means anything.
struct SentRequest {
  bool kindOnly = false;
  // The tests read ref[0] as the view kind and ref[1] as the viewpoint id.
  std::uint32_t ref[4] = {};
  CameraPose pose;
  camera::Curve curve = camera::Curve::Cubic;
  camera::Easing easing = camera::Easing::Out;
  double transitionMs = 0;
  std::uint32_t viewKind = 0;
};

// Camera fake that also serves as the settings port; it answers with whatever status a test sets
// and records each request instead of moving.
class FakeCamera final : public ViewpointCamera, public CameraSettingsPort {
 public:
  camera::CameraStatus readStatus() const override { return status; }
  void requestViewpoint(const camera::ViewpointRef& ref, const CameraPose& pose, camera::Curve curve,
                        camera::Easing easing, double transitionMs, ViewKind kind) override {
    // Requests are stored in call order, with the kind kept as its number so it can be compared
    // with the status fields.
    SentRequest r{false, {ref[0], ref[1], ref[2], ref[3]}, pose, curve, easing, transitionMs,
                  static_cast<std::uint32_t>(kind)};
    requests.push_back(r);
  }
  void requestViewKind(std::uint32_t kind) override {
    SentRequest r;
    r.kindOnly = true;
    r.viewKind = kind;
    requests.push_back(r);
  }
  CameraSettings readCameraSettings() const override { return settings; }
  void setCameraSettings(const CameraSettings& s) override { settings = s; }

  // The camera shows `kind` at `pose`, having taken up the viewpoint `id` of `enteredKind`.
  void show(ViewKind kind, const CameraPose& pose, std::uint32_t enteredId = 0,
            std::uint32_t enteredKind = 0) {
    // Every status field is reset first, so a busy flag or an earlier entered ref cannot leak into
    // the next case.
    status = {};
    status.viewKind = static_cast<std::uint32_t>(kind);
    status.pose = pose;
    // The entered kind defaults to the shown kind and is 0 when no id is given; for example,
    // show(Static, p, 1, kAirportCameraKind) reports the static view entered as the airport camera
    // kind.
    status.enteredKind = enteredId ? (enteredKind ? enteredKind : status.viewKind) : 0;
    status.enteredRef[0] = enteredId;
  }

  camera::CameraStatus status;
  std::vector<SentRequest> requests;
  CameraSettings settings = defaultCameraSettings();
};

// Airport camera fake: tests set count and current, and each goToAirportCamera call appends its
// row to visited.
class FakeAirports final : public AirportCameraSteps {
 public:
  std::size_t airportCameraCount() const override { return count; }
  std::optional<std::size_t> currentAirportCamera(const camera::CameraStatus&) const override { return current; }
  void goToAirportCamera(std::size_t row) override { visited.push_back(row); }
  std::size_t count = 0;
  std::optional<std::size_t> current;
  std::vector<std::size_t> visited;
};

// Answers in the order given; an answer may run an action first (the aircraft changes while the
// dialog is open). A dialog with no scripted answer fails the test and cancels.
class ScriptedDialogs final : public ViewpointDialogs {
 public:
  void show(const std::wstring& text) override { shown.push_back(toUtf8(text)); }
  // Each ask logs a line in asked before taking its answer, so an unexpected dialog can be named
  // in the failure.
  std::optional<std::wstring> askName(unsigned titleId, const std::wstring& current) override {
    asked.push_back("name " + std::to_string(titleId) + " " + toUtf8(current));
    return next(names);
  }
  bool askYesNo(const std::wstring& question) override {
    asked.push_back(toUtf8(question));
    // An unscripted yes/no answers no, just as an unscripted import mode below answers Cancel.
    return next(yesNo).value_or(false);
  }
  std::optional<ViewpointTrigger> askTrigger(const std::wstring& name) override {
    asked.push_back("trigger " + toUtf8(name));
    return next(triggers);
  }
  std::optional<ViewpointGlide> askGlide(const Viewpoint& v) override {
    asked.push_back("glide " + toUtf8(v.name));
    return next(glides);
  }
  ImportMode askImportMode(const std::wstring& question) override {
    asked.push_back(toUtf8(question));
    return next(modes).value_or(ImportMode::Cancel);
  }
  std::optional<std::wstring> askSavePath(const FileDialogRequest& r) override { return askPath("save", r); }
  std::optional<std::wstring> askOpenPath(const FileDialogRequest& r) override { return askPath("open", r); }

  // An empty value means the user cancelled; meanwhile, if set, runs before the value is handed
  // back.
  template <typename T>
  struct Answer {
    std::optional<T> value;
    std::function<void()> meanwhile;
  };
  // Save and open dialogs take their answers from the same paths queue, in call order.
  std::deque<Answer<std::wstring>> names, paths;
  std::deque<Answer<bool>> yesNo;
  std::deque<Answer<ViewpointTrigger>> triggers;
  std::deque<Answer<ViewpointGlide>> glides;
  std::deque<Answer<ImportMode>> modes;
  std::vector<std::string> asked, shown;
  std::vector<FileDialogRequest> fileRequests;

 private:
  template <typename T>
  std::optional<T> next(std::deque<Answer<T>>& answers) {
    // asked.back() is valid because every caller pushes to asked before calling next.
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected dialog: " << asked.back();
      return std::nullopt;
    }
    // The answer is taken out and popped before meanwhile runs, so a dialog opened by that action
    // gets the following answer.
    Answer<T> a = std::move(answers.front());
    answers.pop_front();
    if (a.meanwhile) a.meanwhile();
    return a.value;
  }
  std::optional<std::wstring> askPath(const char* kind, const FileDialogRequest& r) {
    asked.push_back(std::string(kind) + " " + toUtf8(r.title));
    fileRequests.push_back(r);
    return next(paths);
  }
};

// Offsets count 256 units to the metre, as the pose tests show, so poseAt(10) and poseAt(10.5)
// differ by about 2 mm.
inline CameraPose poseAt(double x, double heading = 0) {
  CameraPose p;
  p.offsetX = x;
  p.heading = heading;
  p.zoom = 64;
  return p;
}

inline Viewpoint namedViewpoint(ViewKind kind, const wchar_t* name, double x = 0) {
  Viewpoint v = makeViewpoint(kind);
  v.name = name;
  v.pose = poseAt(x);
  return v;
}

// Each test gets a new temporary data folder, a store with its static viewpoints loaded, and
// operations wired to the fakes; the surroundings start as flying with the module active at a
// fixed position.
class ViewpointOperationsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    data = folder_ / "data";
    std::filesystem::create_directories(data);
    // The folder maker ignores creation errors and reports only whether the path is now a
    // directory.
    store.emplace(data.wstring(), [](const std::wstring& p) {
      std::error_code error;
      std::filesystem::create_directories(p, error);
      return std::filesystem::is_directory(p);
    }, camera, dialogs);
    store->loadStatic();
    // The lambda returns commands by value at each call, so a test's edits to commands are seen
    // later.
    ops.emplace(*store, camera, dialogs, [this] { return commands; });
    ops->setAirportCameras(&airports);
    surroundings.flying = true;
    surroundings.moduleActive = true;
    surroundings.aircraftPosition = GeoPosition{47.0, 8.0, 500.0};
    ops->setSurroundings(surroundings);
  }

  void loadAircraft(const std::wstring& name) {
    AircraftIdentity a;
    a.name = name;
    store->loadAircraft(a);
    // Operations are refreshed after each load so they work on the new aircraft's lists.
    ops->refresh();
  }
  // Puts records into a kind's list, gives them ids and saves them.
  void seed(ViewKind kind, std::vector<Viewpoint> records) {
    for (Viewpoint& v : records) {
      v.id = store->nextId();
      store->viewpoints(kind).push_back(v);
    }
    // A failed save stops the test, because later checks read the files.
    ASSERT_TRUE(kind == ViewKind::Static ? store->saveStatic() : store->saveAircraft());
    ops->refresh();
  }
  std::uint32_t idOf(ViewKind kind, std::size_t index) { return store->viewpoints(kind).at(index).id; }
  std::vector<std::string> names(ViewKind kind) const {
    std::vector<std::string> out;
    for (const Viewpoint& v : store->viewpoints(kind)) out.push_back(toUtf8(v.name));
    return out;
  }
  std::filesystem::path aircraftFile(const std::string& aircraft = "plane") const {
    // Each aircraft keeps its viewpoints in its own folder under camera_presets, and the static
    // ones live in a single file in the data folder.
    return data / "camera_presets" / aircraft / "viewpoints.cam";
  }
  std::filesystem::path staticFile() const { return data / "static_viewpoints.cam"; }
  // The next write of this file fails: its temporary name is taken by a folder.
  static void blockWrites(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.string() + ".tmp");
  }
  // Removes the folder that blockWrites put in place of the temporary file, so the next write can
  // succeed.
  static void unblockWrites(const std::filesystem::path& file) { std::filesystem::remove_all(file.string() + ".tmp"); }
  std::vector<std::string> namesInFile(const std::filesystem::path& file, ViewKind kind) const {
    std::vector<std::string> out;
    // Reads from disk, so checks see what was saved rather than the store's memory.
    const CamFileRead read = readCamFile(file.wstring());
    for (const Viewpoint& v : read.file.list(kind).viewpoints) out.push_back(toUtf8(v.name));
    return out;
  }
  std::string savedMessage(const std::filesystem::path& file) const {
    // The exact text the dialogs show when a save fails.
    return "Zelto could not save " + toUtf8(file.wstring()) + ".";
  }

  std::filesystem::path data;
  LogCapture log;
  FakeCamera camera;
  ScriptedDialogs dialogs;
  FakeAirports airports;
  input::BindingLists commands = input::BindingLists::defaults();
  ViewpointSurroundings surroundings;
  // These are optional so that SetUp can build them once the folder exists; as later members, they
  // are destroyed before the fakes they were given.
  std::optional<ViewpointStore> store;
  std::optional<ViewpointOperations> ops;
};

}  // namespace zelto::test
