// Exporting the aircraft's viewpoints and camera settings to a file of the user's choice, and
// importing such a file into the loaded aircraft.
#include "viewpoints/viewpoint_operations.h"

#include "app/log.h"
#include "common/utf8.h"
#include "resources/strings.h"
#include "viewpoints/viewpoint_import.h"

namespace zelto {
namespace {

constexpr unsigned kExportTitle = 4404, kImportTitle = 4405, kCamFilter = 4406, kAllFilter = 4407,
                   kExported = 4408, kNotAViewpointsFile = 4409, kNothingToImport = 4410,
                   kAddOrReplace = 4411, kAdded = 4412, kBindingsLeftOff = 4413, kReplaced = 4414,
                   kCouldNotSave = 716;

// The title is formatted with the aircraft's name, and the filters offer .cam files first, then
// all files.
FileDialogRequest camFileDialog(unsigned titleId, const std::wstring& aircraft, std::wstring proposedName) {
  return {formatString(titleId, aircraft.c_str()),
          {{std::wstring(stringText(kCamFilter)), L"*.cam"}, {std::wstring(stringText(kAllFilter)), L"*.*"}},
          std::move(proposedName)};
}

}  // namespace

void ViewpointOperations::exportViewpoints() {
  // Export runs only for a loaded aircraft whose file may be saved. After the modal dialog it goes
  // on only if the same aircraft is still loaded.
  if (!store_.aircraftSavingAllowed() || !store_.aircraftLoaded()) return;
  const std::wstring aircraft = store_.aircraftName();
  const std::optional<std::wstring> path = dialogs_.askSavePath(camFileDialog(kExportTitle, aircraft, aircraft + L".cam"));
  if (!path || !aircraftStillSame(aircraft)) return;
  // This writes what saveAircraft would write (lists, current camera settings, levels) to the
  // chosen path, and leaves viewpoints.cam untouched.
  if (!writeCamFile(*path, store_.aircraftFileImage())) {
    dialogs_.show(formatString(kCouldNotSave, path->c_str()));
    return;
  }
  tell(formatString(kExported, aircraft.c_str(), path->c_str()));
}

void ViewpointOperations::importViewpoints() {
  if (!store_.aircraftSavingAllowed() || !store_.aircraftLoaded()) return;
  const std::wstring aircraft = store_.aircraftName();
  const std::optional<std::wstring> path = dialogs_.askOpenPath(camFileDialog(kImportTitle, aircraft, {}));
  if (!path || !aircraftStillSame(aircraft)) return;
  const CamFileRead read = readCamFile(*path);
  // A missing file and an unreadable one get the same message.
  if (read.result != CamReadResult::Read) {
    tell(formatString(kNotAViewpointsFile, path->c_str()));
    return;
  }
  const ViewpointFile& file = read.file;
  // Levels alone do not count as something to import.
  if (!file.list(ViewKind::Interior).present && !file.list(ViewKind::Exterior).present && !file.settingsPresent) {
    tell(formatString(kNothingToImport, path->c_str()));
    return;
  }
  std::vector<Viewpoint>& interior = store_.viewpoints(ViewKind::Interior);
  std::vector<Viewpoint>& exterior = store_.viewpoints(ViewKind::Exterior);
  // With both aircraft lists empty, the import replaces without asking. The static list is not
  // checked here.
  ImportMode mode = ImportMode::Replace;
  if (!interior.empty() || !exterior.empty()) {
    mode = dialogs_.askImportMode(std::wstring(stringText(kAddOrReplace)));
    if (mode == ImportMode::Cancel || !aircraftStillSame(aircraft)) return;
  }

  // The snapshots let a failed save put back the lists, settings and levels together.
  const std::vector<Viewpoint> oldInterior = interior, oldExterior = exterior;
  const CameraSettings oldSettings = store_.cameraSettings();
  const AircraftEffectLevels oldLevels = store_.aircraftLevels();
  std::size_t leftOff = 0;
  if (mode == ImportMode::Replace) {
    // Both lists are taken from the file even when it lacks one. Settings and levels are replaced
    // only when the file has them.
    interior = file.list(ViewKind::Interior).viewpoints;
    exterior = file.list(ViewKind::Exterior).viewpoints;
    if (file.settingsPresent) store_.setCameraSettings(file.settings);
    if (file.levelsPresent) store_.aircraftLevels() = file.levels;
  } else {
    // The static list is passed in too. A returned count above zero appends a note to the final
    // message.
    leftOff = addImportedViewpoints({&interior, &exterior, &store_.viewpoints(ViewKind::Static)}, file);
  }
  // Imported records with id 0 get fresh ids from the store's counter.
  for (std::vector<Viewpoint>* list : {&interior, &exterior}) {
    for (Viewpoint& v : *list) {
      if (v.id == 0) v.id = store_.nextId();
    }
  }
  // On failure the lists, settings and levels are all put back, and refresh rebuilds the rows from
  // the restored lists.
  if (!store_.saveAircraft()) {  // the failed save has shown 716 with viewpoints.cam's path
    interior = oldInterior;
    exterior = oldExterior;
    store_.setCameraSettings(oldSettings);
    store_.aircraftLevels() = oldLevels;
    refresh();
    return;
  }
  // Rows are rebuilt before the message, so the lists already show the imported records.
  refresh();
  const bool replacing = mode == ImportMode::Replace;
  logf("Viewports: imported %s (%s)", toUtf8(*path).c_str(), replacing ? "replacing" : "adding");
  std::wstring text = formatString(replacing ? kReplaced : kAdded, path->c_str());
  if (leftOff > 0) text += stringText(kBindingsLeftOff);
  tell(text);
}

}  // namespace zelto
