/*
 * Reads and writes the viewpoint files. loadStatic reads the shared static list, and loadAircraft
 * first unloads the previous aircraft, which flushes its pending changes. loadAircraft then makes
 * the aircraft's preset folder, reads its file, takes older settings from the parameters file when
 * the file has none, and hands the settings to the camera thread. Each save refuses when its path
 * is empty or its file was found unreadable, so such a file is never written over. Records loaded
 * with id 0 get ids from one counter shared by all kinds, so the ids stay distinct within a run.
 */
#include "viewpoints/viewpoint_store.h"

#include "app/log.h"
#include "common/path.h"
#include "common/utf8.h"
#include "resources/strings.h"

namespace zelto {
namespace {

constexpr wchar_t kPresetsFolder[] = L"camera_presets";
constexpr wchar_t kViewpointsFile[] = L"viewpoints.cam";
constexpr wchar_t kParametersFile[] = L"parameters.cam";
constexpr wchar_t kStaticFile[] = L"static_viewpoints.cam";
constexpr unsigned kCouldNotSave = 716, kAircraftFileUnreadable = 717, kNoPresetFolder = 719,
                   kStaticFileUnreadable = 730;

}  // namespace

ViewpointStore::ViewpointStore(std::wstring dataFolder, FolderMaker makeFolder, CameraSettingsPort& camera,
                               ViewpointMessages& messages)
    : dataFolder_(std::move(dataFolder)), makeFolder_(std::move(makeFolder)), camera_(camera), messages_(messages) {}

// The text is logged in UTF-8 before it is shown.
void tellViewpointMessage(ViewpointMessages& messages, const std::wstring& text) {
  logf("Viewports: %s", toUtf8(text).c_str());
  messages.show(text);
}

void ViewpointStore::report(unsigned messageId, const std::wstring& argument) {
  tellViewpointMessage(messages_, formatString(messageId, argument.c_str()));
}

std::wstring ViewpointStore::aircraftFile() const { return joinPath(presetFolder_, kViewpointsFile); }

// Records that already carry a nonzero id keep it. nextId pre-increments from 0, so the first id
// handed out is 1 and 0 stays free to mean none.
void ViewpointStore::assignIds(ViewKind kind) {
  for (Viewpoint& v : viewpoints(kind)) {
    if (v.id == 0) v.id = nextId();
  }
}

// ---- The static list ----

void ViewpointStore::loadStatic() {
  // With no data folder, staticPath_ stays empty, so saveStatic refuses as well and
  // staticSavingAllowed_ stays false.
  if (dataFolder_.empty()) return;
  staticPath_ = joinPath(dataFolder_, kStaticFile);
  CamFileRead read = readCamFile(staticPath_);
  switch (read.result) {
    case CamReadResult::Read:
      viewpoints(ViewKind::Static) = std::move(read.file.list(ViewKind::Static).viewpoints);
      staticSavingAllowed_ = true;
      assignIds(ViewKind::Static);
      // When the reader reports a conversion, the list is written back at once in the form just
      // read.
      if (read.converted) saveStatic();
      break;
    case CamReadResult::Missing:
      staticSavingAllowed_ = true;  // created with the first static viewpoint
      break;
    case CamReadResult::Unreadable:
      // staticSavingAllowed_ stays false, and this flag makes saveStatic refuse for the rest of
      // the run.
      staticFileUnreadable_ = true;
      report(kStaticFileUnreadable);
      break;
  }
}

bool ViewpointStore::saveStatic() {
  if (staticPath_.empty() || staticFileUnreadable_) return false;
  ViewpointFile file;
  file.list(ViewKind::Static) = {true, viewpoints(ViewKind::Static)};
  if (writeCamFile(staticPath_, file)) return true;
  report(kCouldNotSave, staticPath_);
  return false;
}

// ---- The aircraft ----

void ViewpointStore::loadAircraft(const std::optional<AircraftIdentity>& aircraft) {
  // Flushing before the unload writes the old aircraft's pending changes to its own file, while
  // presetFolder_ still names it.
  if (aircraftLoaded_) unloadAircraft();
  logf("Viewports: aircraft %s", aircraft ? toUtf8(aircraft->name).c_str() : "none");
  // The levels are reset first, so a file without levels does not inherit the previous aircraft's.
  levels_ = defaultAircraftEffectLevels();
  if (!aircraft) {
    camera_.setCameraSettings(defaultCameraSettings());
    return;
  }
  aircraftLoaded_ = true;
  aircraftName_ = aircraft->name;
  const std::wstring folder = dataFolder_.empty() ? std::wstring()
                                                  : joinPath(joinPath(dataFolder_, kPresetsFolder), aircraft->name);
  // The name is kept and the aircraft counts as loaded, but presetFolder_ stays empty, so
  // saveAircraft refuses.
  if (folder.empty() || !makeFolder_(folder)) {
    camera_.setCameraSettings(defaultCameraSettings());
    report(kNoPresetFolder);
    return;
  }
  presetFolder_ = folder;
  CamFileRead read = readCamFile(aircraftFile());
  // The lists are taken from whatever the reader returned, whatever the result.
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior}) {
    viewpoints(kind) = std::move(read.file.list(kind).viewpoints);
  }
  if (read.file.levelsPresent) levels_ = read.file.levels;
  bool converted = read.converted;
  // The parameters file is consulted only when the viewpoints file lacks settings and was not
  // unreadable. Finding settings there marks the data converted, so they are written into
  // viewpoints.cam.
  if (!read.file.settingsPresent && read.result != CamReadResult::Unreadable) {
    if (const std::optional<CameraSettings> old = readParametersFile(joinPath(presetFolder_, kParametersFile))) {
      read.file.settings = *old;
      converted = true;
    }
  }
  camera_.setCameraSettings(read.file.settings);
  switch (read.result) {
    case CamReadResult::Read:
      aircraftSavingAllowed_ = true;
      if (converted) saveAircraft();
      break;
    case CamReadResult::Missing:
      // When the file is missing, saving is allowed only if writing the new file succeeded.
      aircraftSavingAllowed_ = saveAircraft();  // creates the file with what there is
      break;
    case CamReadResult::Unreadable:
      aircraftFileUnreadable_ = true;
      report(kAircraftFileUnreadable);
      break;
  }
  // Ids are assigned after every outcome, including an unreadable file.
  assignIds(ViewKind::Interior);
  assignIds(ViewKind::Exterior);
}

ViewpointFile ViewpointStore::aircraftFileImage() const {
  ViewpointFile file;
  file.list(ViewKind::Interior) = {true, viewpoints(ViewKind::Interior)};
  file.list(ViewKind::Exterior) = {true, viewpoints(ViewKind::Exterior)};
  file.settingsPresent = true;
  // The settings come from the camera thread at the moment of the call, not from a copy held here.
  file.settings = camera_.readCameraSettings();
  file.levelsPresent = true;
  file.levels = levels_;
  return file;
}

bool ViewpointStore::saveAircraft() {
  if (presetFolder_.empty() || aircraftFileUnreadable_) return false;
  if (writeCamFile(aircraftFile(), aircraftFileImage())) {
    aircraftDirty_ = false;
    return true;
  }
  report(kCouldNotSave, aircraftFile());
  return false;
}

void ViewpointStore::flush() {
  if (!aircraftDirty_) return;
  // On failure the dirty flag is still cleared, so the message shows once; the next
  // markAircraftDirty makes flush try again.
  if (!saveAircraft()) aircraftDirty_ = false;  // shown once; the next change tries again
}

void ViewpointStore::unloadAircraft() {
  flush();
  aircraftName_.clear();
  aircraftLoaded_ = false;
  viewpoints(ViewKind::Interior).clear();
  viewpoints(ViewKind::Exterior).clear();
  levels_ = defaultAircraftEffectLevels();
  presetFolder_.clear();
  aircraftSavingAllowed_ = false;
  aircraftDirty_ = false;
  // Clearing the unreadable flag lets the next aircraft's file be judged afresh. The camera
  // settings are left as they are.
  aircraftFileUnreadable_ = false;
}

}  // namespace zelto
