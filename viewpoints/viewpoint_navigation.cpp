// Going to viewpoints, stepping through them and through the view kinds, and saving the
// camera's pose into the viewpoint it last took up.
#include "viewpoints/viewpoint_operations.h"

#include <utility>

#include "input/commands.h"
#include "viewpoints/effect_levels_record.h"
#include "viewpoints/viewpoint_pose.h"

namespace zelto {
namespace {

// The ring the view-kind commands step through.
constexpr std::uint32_t kKindRing[] = {1, 2, 3, kAirportCameraKind};
// Must equal the number of entries in kKindRing; stepKind's modular arithmetic depends on it.
constexpr int kRingSize = 4;

// The numbers that this file casts to ViewKind as viewpoint kinds; anything else, the airport
// camera kind included, has no viewpoint list.
bool isViewpointKind(std::uint32_t kind) { return kind >= 1 && kind <= 3; }

// The kind the step commands step in: looking through an airport camera the simulator shows the
// static view, and the camera's entered viewpoint names the airport cameras.
std::uint32_t steppingKind(const camera::CameraStatus& status) {
  if (status.viewKind == static_cast<std::uint32_t>(ViewKind::Static) && status.enteredKind == kAirportCameraKind)
    return kAirportCameraKind;
  return status.viewKind;
}

}  // namespace

// The ref holds the kind and the record's id in its first two slots, matching how enteredKind and
// enteredRef[0] are read in this file. The selection is set at once, without waiting for the
// camera's status.
void ViewpointOperations::sendToCamera(ViewKind kind, const Viewpoint& v, camera::Curve curve,
                                       camera::Easing easing) {
  const camera::ViewpointRef ref = {static_cast<std::uint32_t>(kind), v.id, 0, 0};
  camera_.requestViewpoint(ref, v.pose, curve, easing, v.transitionMs, kind);
  selectedIds_[viewKindIndex(kind)] = v.id;
}

// Takes the viewpoint the status reports as entered as that kind's selection; an airport camera
// entry or a ref of 0 leaves every selection as it was.
void ViewpointOperations::followSelection() {
  const camera::CameraStatus status = camera_.readStatus();
  if (isViewpointKind(status.enteredKind) && status.enteredRef[0] != 0)
    selectedIds_[viewKindIndex(static_cast<ViewKind>(status.enteredKind))] = status.enteredRef[0];
}

// Maps the selected id to its position among the shown rows. Id 0, or a selected record that is
// not shown (for example a static viewpoint too far away), gives nothing.
std::optional<std::size_t> ViewpointOperations::selectedRow(ViewKind kind) const {
  const std::uint32_t id = selectedIds_[viewKindIndex(kind)];
  const std::vector<std::size_t>& shown = rows(kind);
  for (std::size_t row = 0; id != 0 && row < shown.size(); ++row) {
    if (store_.viewpoints(kind)[shown[row]].id == id) return row;
  }
  return std::nullopt;
}

void ViewpointOperations::goToViewpoint(ViewKind kind, std::size_t row) {
  // Rows index the shown list, not the store: rows(kind)[row] is the index into the store.
  if (!hasRows(kind) || row >= rows(kind).size()) return;
  const Viewpoint& v = store_.viewpoints(kind)[rows(kind)[row]];
  // Within the showing view the camera glides; a change of view kind jumps.
  if (camera_.readStatus().viewKind == static_cast<std::uint32_t>(kind)) {
    sendToCamera(kind, v, static_cast<camera::Curve>(v.curve), static_cast<camera::Easing>(v.easing));
  } else {
    // A jump always uses the Instant curve, whatever glide the record itself has.
    sendToCamera(kind, v, camera::Curve::Instant, camera::Easing::In);
  }
}

// Searches only the shown rows, so a record that is not shown is never reached. goToViewpoint
// still refuses a kind that has no rows.
void ViewpointOperations::goToViewpointById(std::uint32_t id) {
  if (id == 0) return;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    const std::vector<std::size_t>& shown = rows(kind);
    for (std::size_t row = 0; row < shown.size(); ++row) {
      if (store_.viewpoints(kind)[shown[row]].id == id) return goToViewpoint(kind, row);
    }
  }
}

// Airport cameras are counted only when an airports source is set; viewpoint kinds count their
// shown rows only while hasRows allows them.
std::size_t ViewpointOperations::rowCount(std::uint32_t kind) const {
  if (kind == kAirportCameraKind) return airports_ ? airports_->airportCameraCount() : 0;
  if (!isViewpointKind(kind)) return 0;
  const ViewKind k = static_cast<ViewKind>(kind);
  return hasRows(k) ? rows(k).size() : 0;
}

std::optional<std::size_t> ViewpointOperations::currentRow(std::uint32_t kind,
                                                            const camera::CameraStatus& status) const {
  if (kind == kAirportCameraKind) return airports_ ? airports_->currentAirportCamera(status) : std::nullopt;
  // Only a record the camera has actually entered counts as current; a record that is selected but
  // not entered gives nothing, so a step then starts from an end.
  if (status.enteredKind != kind || !isViewpointKind(kind)) return std::nullopt;
  const ViewKind k = static_cast<ViewKind>(kind);
  const std::vector<std::size_t>& shown = rows(k);
  for (std::size_t row = 0; row < shown.size(); ++row) {
    if (store_.viewpoints(k)[shown[row]].id == status.enteredRef[0]) return row;
  }
  return std::nullopt;
}

void ViewpointOperations::goToRow(std::uint32_t kind, std::size_t row) {
  if (kind == kAirportCameraKind) {
    if (airports_) airports_->goToAirportCamera(row);
  } else if (isViewpointKind(kind)) {
    goToViewpoint(static_cast<ViewKind>(kind), row);
  }
}

void ViewpointOperations::stepWithinKind(int step) {
  const camera::CameraStatus status = camera_.readStatus();
  const std::uint32_t kind = steppingKind(status);
  const std::size_t n = rowCount(kind);
  if (n == 0) return;
  const std::optional<std::size_t> r = currentRow(kind, status);
  std::size_t next;
  if (r) {
    // Adding n - 1 is one step back modulo n: with n = 4 at row 0, step -1 gives (0 + 4 + 3) % 4 =
    // 3 and step +1 gives 1.
    next = (*r + n + (step > 0 ? 1 : n - 1)) % n;
  } else {
    // With no current row, forward starts at the first row and backward at the last.
    next = step > 0 ? 0 : n - 1;
  }
  goToRow(kind, next);
}

// Nothing is available unless flying. Kind 1 needs nothing more; every other kind needs the
// module, and airport cameras also need at least one camera.
bool ViewpointOperations::kindAvailable(std::uint32_t kind) const {
  if (!surroundings_.flying) return false;
  if (kind == 1) return true;
  if (!surroundings_.moduleActive) return false;
  return kind != kAirportCameraKind || (airports_ && airports_->airportCameraCount() > 0);
}

void ViewpointOperations::stepKind(int step) {
  const std::uint32_t current = steppingKind(camera_.readStatus());
  const int delta = step > 0 ? 1 : kRingSize - 1;
  int position = step > 0 ? -1 : kRingSize;  // before the first, or after the last
  for (int i = 0; i < kRingSize; ++i) {
    // A current kind that is not on the ring leaves the sentinel in place. The first forward step
    // then lands on entry 0, and the first backward step on entry 3.
    if (kKindRing[i] == current) position = i;
  }
  // One full turn at most. The fourth try is the current kind itself, so when it alone is
  // available it is entered again; when none is, nothing happens.
  for (int tries = 0; tries < kRingSize; ++tries) {
    // Using kRingSize - 1 for a backward step keeps the modulus non-negative: (4 + 3) % 4 = 3.
    position = (position + delta) % kRingSize;
    const std::uint32_t kind = kKindRing[position];
    if (!kindAvailable(kind)) continue;
    if (kind == kAirportCameraKind) {
      // Airport cameras are always entered at their first camera.
      goToRow(kind, 0);
    } else {
      switchToKind(static_cast<ViewKind>(kind));
    }
    return;
  }
}

void ViewpointOperations::switchToKind(ViewKind kind) {
  // Asking for the static view while it shows goes on to the airport cameras, when there are any.
  if (kind == ViewKind::Static && camera_.readStatus().viewKind == static_cast<std::uint32_t>(ViewKind::Static) &&
      kindAvailable(kAirportCameraKind)) {
    goToRow(kAirportCameraKind, 0);
    return;
  }
  // A kind with shown rows opens at its first row; otherwise only the view kind is asked for, with
  // no viewpoint.
  if (hasRows(kind) && !rows(kind).empty()) {
    goToViewpoint(kind, 0);
  } else {
    camera_.requestViewKind(static_cast<std::uint32_t>(kind));
  }
}

void ViewpointOperations::runCommand(std::uint32_t command) {
  using namespace input;
  // The next and previous camera commands step within the current kind; the next and previous
  // viewpoint commands step through the kinds.
  switch (command) {
    case kNextCamera: return stepWithinKind(+1);
    case kPreviousCamera: return stepWithinKind(-1);
    case kNextViewpoint: return stepKind(+1);
    case kPreviousViewpoint: return stepKind(-1);
    case kInteriorViewpoint: return switchToKind(ViewKind::Interior);
    case kExteriorViewpoint: return switchToKind(ViewKind::Exterior);
    case kStaticViewpoint: return switchToKind(ViewKind::Static);
    case kSaveViewpoint: return saveCurrentPose();
    default: return;  // held commands and ids out of range never act here
  }
}

// ---- The selected viewpoint ----

camera::ViewpointSelection ViewpointOperations::selection() const {
  // The aircraft name is filled in only while an aircraft is loaded. A kind with no selected shown
  // row, or without rows, keeps its default entry.
  camera::ViewpointSelection out;
  if (store_.aircraftLoaded()) out.aircraft = store_.aircraftName();
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    const std::optional<std::size_t> row = selectedRow(kind);
    if (!row || !hasRows(kind)) continue;
    const Viewpoint& v = store_.viewpoints(kind)[rows(kind)[*row]];
    out.kinds[viewKindIndex(kind)] = {true, v.pose, {static_cast<std::uint32_t>(kind), v.id, 0, 0}};
  }
  return out;
}

const Viewpoint* ViewpointOperations::enteredRecord(const camera::CameraStatus& status) const {
  return enteredViewpoint(store_, status);
}

// Also returns the entered kind, set even when no record is found. It reuses the const lookup and
// casts away const on its result.
Viewpoint* ViewpointOperations::enteredRecord(const camera::CameraStatus& status, ViewKind& kind) {
  kind = static_cast<ViewKind>(status.enteredKind);
  return const_cast<Viewpoint*>(std::as_const(*this).enteredRecord(status));
}

// Writes the camera's current pose, converted by viewpointPoseOf, into the entered record. Nothing
// is written while the camera is busy, when the kind's file may not be written, or when posesEqual
// finds no change.
void ViewpointOperations::saveCurrentPose() {
  const camera::CameraStatus status = camera_.readStatus();
  ViewKind kind;
  Viewpoint* v = enteredRecord(status, kind);
  if (!v || status.busy || !kindWritable(kind)) return;
  const CameraPose pose = viewpointPoseOf(kind, status.pose);
  if (posesEqual(kind, pose, v->pose)) return;
  const CameraPose old = v->pose;
  v->pose = pose;
  // A failed save puts the old pose back, so the store keeps matching the file.
  if (!saveKind(kind)) v->pose = old;
  refresh();
}

// ---- Bindings ----

std::vector<input::ViewpointKeyBinding> ViewpointOperations::keyBindings() const {
  // Covers every stored record of all three kinds, not only the shown rows, and pairs each key
  // with the record's id.
  std::vector<input::ViewpointKeyBinding> out;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    for (const Viewpoint& v : store_.viewpoints(kind)) {
      if (v.hasKey) out.push_back({v.key.key, v.key.modifiers, v.id});
    }
  }
  return out;
}

std::vector<input::ViewpointButtonBinding> ViewpointOperations::buttonBindings() const {
  std::vector<input::ViewpointButtonBinding> out;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    for (const Viewpoint& v : store_.viewpoints(kind)) {
      // As with keys: every stored record with a button, shown or not, paired with its id.
      if (v.hasButton) out.push_back({v.button, v.id});
    }
  }
  return out;
}

}  // namespace zelto
