/*
 * Carries out the user's changes to viewpoints: adding, renaming, deleting, binding keys or
 * buttons and editing glides. It also works out which stored records each list shows. An edit
 * records a Place for its row (kind, store index, id, aircraft), asks a dialog, and then uses
 * stillThere to check that the same record is still at that index and its file may still be
 * written. The record is changed through changeRecord, which saves and puts the old record back if
 * saving fails. refresh rebuilds the shown rows after each change.
 */
#include "viewpoints/viewpoint_operations.h"

#include <algorithm>
#include <cmath>

#include "input/binding_conflicts.h"
#include "resources/strings.h"
#include "viewpoints/viewpoint_pose.h"

namespace zelto {
namespace {

// String ids passed to stringText and formatString.
constexpr unsigned kSwitchToInteriorFirst = 713, kDeleteQuestion = 714, kSwitchToExteriorFirst = 722,
                   kSwitchToStaticFirst = 723, kAddedStaticFarAway = 731, kSaveButton = 733,
                   kAddTitle = 4004, kRenameTitle = 4037, kNoViewpointsYet = 4033, kNoStaticNearby = 4034,
                   kNoAircraft = 4035, kNeedsModule = 4036;

unsigned switchFirstMessage(ViewKind kind) {
  switch (kind) {
    case ViewKind::Exterior: return kSwitchToExteriorFirst;
    case ViewKind::Static: return kSwitchToStaticFirst;
    // Interior's text also serves every kind other than exterior and static.
    default: return kSwitchToInteriorFirst;
  }
}

// Everything but static, None included, is checked against the aircraft's file rather than the
// static file.
bool isAircraftKind(ViewKind kind) { return kind != ViewKind::Static; }

}  // namespace

ViewpointOperations::ViewpointOperations(ViewpointStore& store, ViewpointCamera& camera, ViewpointDialogs& dialogs,
                                         CommandBindings commandBindings)
    : store_(store), camera_(camera), dialogs_(dialogs), commandBindings_(std::move(commandBindings)) {
  // The rows are built at once, from whatever surroundings_ holds until setSurroundings is called.
  refresh();
}

void ViewpointOperations::tell(const std::wstring& text) { tellViewpointMessage(dialogs_, text); }

// ---- Rows and texts ----

void ViewpointOperations::setSurroundings(const ViewpointSurroundings& surroundings) {
  surroundings_ = surroundings;
  // The surroundings decide which static viewpoints are near and whether the module's kinds have
  // rows, so the rows are built again.
  followSelection();
  refresh();
}

void ViewpointOperations::refresh() {
  // Ids are the aircraft's own: another aircraft's selection means nothing here.
  if (store_.aircraftName() != selectionAircraft_) {
    selectionAircraft_ = store_.aircraftName();
    // The static selection is kept, because static viewpoints live in their own file and not in
    // the aircraft's.
    selectedIds_[viewKindIndex(ViewKind::Interior)] = selectedIds_[viewKindIndex(ViewKind::Exterior)] = 0;
  }
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    std::vector<std::size_t>& rows = rows_[viewKindIndex(kind)];
    rows.clear();
    const std::vector<Viewpoint>& list = store_.viewpoints(kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (kind == ViewKind::Static) {
        // Without an aircraft position, no static row is shown at all.
        if (!surroundings_.aircraftPosition) break;
        const MetreOffset m = metreOffsetOf(*surroundings_.aircraftPosition, staticPosePosition(list[i].pose));
        // Written as !(d <= limit) so that a NaN distance hides the viewpoint as well.
        if (!(std::hypot(m.east, m.up, m.north) <= kStaticNearMetres)) continue;
      }
      rows.push_back(i);
    }
  }
}

// Interior needs the aircraft's file; exterior that and the module; static its own file and the module.
bool ViewpointOperations::hasRows(ViewKind kind) const {
  switch (kind) {
    case ViewKind::Interior: return store_.aircraftSavingAllowed();
    case ViewKind::Exterior: return store_.aircraftSavingAllowed() && surroundings_.moduleActive;
    case ViewKind::Static: return store_.staticSavingAllowed() && surroundings_.moduleActive;
    default: return false;
  }
}

// 0 means no placeholder text. Either the list has rows, or it is blocked with no message (for
// example, interior while an aircraft is loaded but saving is not allowed).
unsigned ViewpointOperations::emptyListTextId(ViewKind kind) const {
  if (hasRows(kind)) {
    if (!rows(kind).empty()) return 0;
    return kind == ViewKind::Static ? kNoStaticNearby : kNoViewpointsYet;
  }
  if (!store_.aircraftLoaded()) return kNoAircraft;
  if (kind != ViewKind::Interior && !surroundings_.moduleActive) return kNeedsModule;
  return 0;
}

std::optional<std::wstring> ViewpointOperations::saveButtonLabel() const {
  const camera::CameraStatus status = camera_.readStatus();
  const Viewpoint* selected = enteredRecord(status);
  // A label is offered only while an entered record exists and the camera is idle.
  if (!selected || status.busy) return std::nullopt;
  if (posesEqual(static_cast<ViewKind>(status.enteredKind), status.pose, selected->pose)) return std::nullopt;
  return formatString(kSaveButton, selected->name.c_str());
}

// ---- Finding records again after a dialog ----

// Nothing is changed while the kind's file may not be written.
bool ViewpointOperations::kindWritable(ViewKind kind) const {
  if (kind == ViewKind::Static) return store_.staticSavingAllowed();
  // Aircraft kinds also need a loaded aircraft, since their records are saved with it.
  return store_.aircraftSavingAllowed() && store_.aircraftLoaded();
}

// Captures the store index, the id and the aircraft name now, so that stillThere can tell after a
// dialog whether the row still leads to the same record.
std::optional<ViewpointOperations::Place> ViewpointOperations::placeOfRow(ViewKind kind, std::size_t row) const {
  if (!kindWritable(kind) || row >= rows(kind).size()) return std::nullopt;
  const std::size_t index = rows(kind)[row];
  return Place{kind, index, store_.viewpoints(kind)[index].id, store_.aircraftName()};
}

bool ViewpointOperations::aircraftStillSame(const std::wstring& aircraft) const {
  return store_.aircraftSavingAllowed() && store_.aircraftLoaded() && store_.aircraftName() == aircraft;
}

bool ViewpointOperations::storeStillAllows(ViewKind kind, const std::wstring& aircraft) const {
  return isAircraftKind(kind) ? aircraftStillSame(aircraft) : store_.staticSavingAllowed();
}

bool ViewpointOperations::stillThere(const Place& place) const {
  if (!storeStillAllows(place.kind, place.aircraft)) return false;
  const std::vector<Viewpoint>& list = store_.viewpoints(place.kind);
  // Index and id must both match, so a different record that a deletion shifted into this index is
  // caught by its id.
  return place.index < list.size() && list[place.index].id == place.id;
}

bool ViewpointOperations::saveKind(ViewKind kind) {
  return kind == ViewKind::Static ? store_.saveStatic() : store_.saveAircraft();
}

// recordAt is looked up again for each use rather than held. When the change leaves the record
// equal, there is no save and the result is true.
bool ViewpointOperations::changeRecord(const Place& place, const std::function<void(Viewpoint&)>& change) {
  const Viewpoint old = recordAt(place);
  change(recordAt(place));
  if (recordAt(place) == old) return true;  // nothing to write
  const bool saved = saveKind(place.kind);  // a failed save has shown 716
  // Restores the record so that memory matches the file that failed to save.
  if (!saved) recordAt(place) = old;
  refresh();
  return saved;
}

// ---- Adding ----

std::optional<CameraPose> ViewpointOperations::capturePose(ViewKind kind) {
  const camera::CameraStatus status = camera_.readStatus();
  // Looking through an airport camera is the static view: it may be kept as a static viewpoint.
  const bool showing = status.viewKind == static_cast<std::uint32_t>(kind) ||
                       (kind == ViewKind::Static && status.viewKind == kAirportCameraKind);
  // The user is told to switch to the kind's view first, and nothing is captured.
  if (!showing) {
    tell(std::wstring(stringText(switchFirstMessage(kind))));
    return std::nullopt;
  }
  return viewpointPoseOf(kind, status.pose);
}

void ViewpointOperations::addViewpoint(ViewKind kind) {
  if (kind != ViewKind::Interior && kind != ViewKind::Exterior && kind != ViewKind::Static) return;
  // This first capture only refuses early, before the name dialog; its pose is discarded.
  if (!capturePose(kind)) return;
  // Taken before the dialog, so that storeStillAllows can tell whether another aircraft was loaded
  // meanwhile.
  const std::wstring aircraft = store_.aircraftName();
  const std::optional<std::wstring> entered = dialogs_.askName(kAddTitle, {});
  if (!entered) return;
  const std::wstring name = normaliseViewpointName(*entered);
  if (name.empty() || !storeStillAllows(kind, aircraft)) return;
  const std::optional<CameraPose> pose = capturePose(kind);  // the camera may have moved meanwhile
  if (!pose) return;

  std::vector<Viewpoint>& list = store_.viewpoints(kind);
  Viewpoint v = makeViewpoint(kind);
  v.name = name;
  v.pose = *pose;
  v.id = store_.nextId();
  // A first viewpoint starts with the levels saved with the aircraft for its view.
  if (list.empty() && isAircraftKind(kind)) v.effects = store_.aircraftLevels()[viewKindIndex(kind)];
  list.push_back(v);
  if (!saveKind(kind)) {
    // The new record is the last one, so pop_back removes exactly it.
    list.pop_back();
    refresh();
    return;
  }
  refresh();
  // The camera stands at the pose already: selecting the record moves nothing.
  sendToCamera(kind, v, camera::Curve::Instant, camera::Easing::In);
  if (kind == ViewKind::Static) {
    const std::vector<std::size_t>& shown = rows(kind);
    // The new record is at store index list.size() - 1. If refresh left it out of the shown rows
    // (too far away, or no aircraft position), the user gets the far-away message.
    if (std::find(shown.begin(), shown.end(), list.size() - 1) == shown.end())
      tell(formatString(kAddedStaticFarAway, v.name.c_str()));
  }
}

// ---- Changing a record ----

void ViewpointOperations::renameViewpoint(ViewKind kind, std::size_t row) {
  const std::optional<Place> place = placeOfRow(kind, row);
  if (!place) return;
  const std::optional<std::wstring> entered = dialogs_.askName(kRenameTitle, recordAt(*place).name);
  if (!entered || !stillThere(*place)) return;
  const std::wstring name = normaliseViewpointName(*entered);
  // An empty name after normalising leaves the record as it was.
  if (name.empty()) return;
  changeRecord(*place, [&](Viewpoint& v) { v.name = name; });
}

void ViewpointOperations::deleteViewpoint(ViewKind kind, std::size_t row) {
  const std::optional<Place> place = placeOfRow(kind, row);
  if (!place) return;
  // The copy is taken before the question, so the record can go back at its old index if saving
  // fails.
  const Viewpoint copy = recordAt(*place);
  // stillThere is checked after the question, because the store may have changed while the dialog
  // was open.
  if (!dialogs_.askYesNo(formatString(kDeleteQuestion, copy.name.c_str())) || !stillThere(*place)) return;
  std::vector<Viewpoint>& list = store_.viewpoints(kind);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(place->index));
  if (!saveKind(kind)) list.insert(list.begin() + static_cast<std::ptrdiff_t>(place->index), copy);
  refresh();
}

// The trigger's other uses (commands, other viewpoints) are kept only if the user agrees to share it.
bool ViewpointOperations::triggerAgreed(const Place& place, const ViewpointTrigger& trigger) {
  const input::BindingLists commands = commandBindings_ ? commandBindings_() : input::BindingLists{};
  input::TriggerUses uses;
  uses.commands = trigger.isButton ? commands.commandsOfButton(trigger.button) : commands.commandsOfKey(trigger.key);
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    for (const Viewpoint& v : store_.viewpoints(kind)) {
      if (v.id == place.id) continue;
      const bool same = trigger.isButton ? v.hasButton && v.button == trigger.button : v.hasKey && v.key == trigger.key;
      if (same) uses.viewpointNames.push_back(v.name);
    }
  }
  const std::wstring question = input::shareQuestion(trigger.displayName, uses, recordAt(place).name);
  return question.empty() || dialogs_.askYesNo(question);
}

void ViewpointOperations::setViewpointKey(ViewKind kind, std::size_t row) {
  const std::optional<Place> place = placeOfRow(kind, row);
  if (!place) return;
  const std::optional<ViewpointTrigger> trigger = dialogs_.askTrigger(recordAt(*place).name);
  if (!trigger) return;
  const bool valid = trigger->isButton ? input::isValidButtonBinding(trigger->button)
                                       : input::isValidKeyBinding(trigger->key);
  // stillThere is checked again after triggerAgreed, because its question is a dialog too.
  if (!valid || !stillThere(*place) || !triggerAgreed(*place, *trigger) || !stillThere(*place)) return;
  changeRecord(*place, [&](Viewpoint& v) {
    if (trigger->isButton) {
      v.hasButton = true;
      v.button = trigger->button;
    } else {
      v.hasKey = true;
      v.key = trigger->key;
    }
  });
}

void ViewpointOperations::removeViewpointKey(ViewKind kind, std::size_t row) {
  const std::optional<Place> place = placeOfRow(kind, row);
  if (!place) return;
  // Clears key and button together; a record with every one of these fields already cleared stays
  // unsaved through changeRecord's equality check.
  changeRecord(*place, [](Viewpoint& v) {
    v.hasKey = false;
    v.key = {};
    v.hasButton = false;
    v.button = {};
  });
}

void ViewpointOperations::editTransition(ViewKind kind, std::size_t row) {
  const std::optional<Place> place = placeOfRow(kind, row);
  if (!place) return;
  const std::optional<ViewpointGlide> glide = dialogs_.askGlide(recordAt(*place));
  if (!glide || !stillThere(*place)) return;
  // Snaps the duration onto 100 to 10000 ms in steps of 50: 1234 gives index round(22.68) = 23, so
  // 1250, and 20000 clamps to 10000.
  const std::optional<double> ms = kTransitionMsRange.snap(glide->transitionMs);
  // Curve and easing numbers at or above their counts are refused, as is a duration that is not
  // finite.
  if (glide->curve >= camera::kCurveCount || glide->easing >= camera::kEasingCount || !ms) return;
  changeRecord(*place, [&](Viewpoint& v) {
    v.curve = glide->curve;
    v.easing = glide->easing;
    v.transitionMs = *ms;
  });
}

}  // namespace zelto
