/*
 * Turns the store's effect levels and the camera's status into a camera::EffectLevelsRecord, and
 * compares two such records. enteredViewpoint finds a record by matching enteredRef[0] against the
 * ids of the entered kind's list. effectLevelsRecord always copies the aircraft's interior and
 * exterior levels, and adds the entered viewpoint's own levels only for an interior or exterior
 * entry.
 */
#include "viewpoints/effect_levels_record.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zelto {
namespace {

// Slot 1 is exterior and every other kind maps to slot 0, so only interior and exterior are passed
// here.
int levelsIndex(ViewKind kind) { return kind == ViewKind::Exterior ? 1 : 0; }

bool sameSelected(const camera::EffectLevelsRecord::Selected& a, const camera::EffectLevelsRecord::Selected& b) {
  if (a.known != b.known) return false;
  // Two unknown selections are equal whatever their ref and levels hold; two known ones must match
  // in both.
  return !a.known || (std::equal(std::begin(a.ref), std::end(a.ref), std::begin(b.ref)) && a.levels == b.levels);
}

}  // namespace

const Viewpoint* enteredViewpoint(const ViewpointStore& store, const camera::CameraStatus& status) {
  const std::uint32_t kind = status.enteredKind;
  const bool viewpointKind = kind >= static_cast<std::uint32_t>(ViewKind::Interior) &&
                             kind <= static_cast<std::uint32_t>(ViewKind::Static);
  // A ref of 0 names no viewpoint, so it is refused before any search.
  if (!viewpointKind || status.enteredRef[0] == 0) return nullptr;
  for (const Viewpoint& v : store.viewpoints(static_cast<ViewKind>(kind))) {
    if (v.id == status.enteredRef[0]) return &v;
  }
  return nullptr;
}

camera::EffectLevelsRecord effectLevelsRecord(const ViewpointStore& store, const camera::CameraStatus& status) {
  camera::EffectLevelsRecord record;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior}) {
    record.aircraft[levelsIndex(kind)] = store.aircraftLevels()[levelsIndex(kind)];
  }
  const auto kind = static_cast<ViewKind>(status.enteredKind);
  // A static entry carries no levels of its own, so the record then holds only the aircraft's
  // levels.
  if (kind != ViewKind::Interior && kind != ViewKind::Exterior) return record;
  if (const Viewpoint* entered = enteredViewpoint(store, status)) {
    camera::EffectLevelsRecord::Selected& selected = record.selected[levelsIndex(kind)];
    selected.known = true;
    std::memcpy(selected.ref, status.enteredRef, sizeof selected.ref);
    selected.levels = entered->effects;
  }
  return record;
}

bool sameEffectLevelsRecord(const camera::EffectLevelsRecord& a, const camera::EffectLevelsRecord& b) {
  for (int i = 0; i < 2; ++i) {
    if (!(a.aircraft[i] == b.aircraft[i]) || !sameSelected(a.selected[i], b.selected[i])) return false;
  }
  return true;
}

}  // namespace zelto
