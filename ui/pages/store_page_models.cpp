/*
 * Implements the camera and effects page models on a ViewpointStore, marking the aircraft dirty
 * after each write. The effects target is worked out from a fresh camera status each time: the
 * entered viewpoint if its kind is showing, otherwise the aircraft's levels for that kind.
 */
#include "ui/pages/store_page_models.h"

#include "viewpoints/effect_levels_record.h"

namespace zelto::ui {
namespace {

// Exterior uses slot 1 of the aircraft's levels. Every other kind uses slot 0.
int levelsIndex(ViewKind kind) { return kind == ViewKind::Exterior ? 1 : 0; }

}  // namespace

void StoreCameraModel::storeCameraSettings(const CameraSettings& settings) {
  store_.setCameraSettings(settings);
  store_.markAircraftDirty();
}

StoreEffectsModel::StoreEffectsModel(ViewpointStore& store, StatusSource status, std::function<void()> levelsChanged)
    : store_(store), status_(std::move(status)), levelsChanged_(std::move(levelsChanged)) {}

// The viewpoint the camera last took up counts as selected while the simulator shows its view kind.
Viewpoint* StoreEffectsModel::selectedViewpoint(const camera::CameraStatus& status) const {
  // Once the simulator shows a different view kind, the entered viewpoint no longer counts as
  // selected.
  if (status.enteredKind != status.viewKind) return nullptr;
  const Viewpoint* entered = enteredViewpoint(store_, status);
  if (!entered) return nullptr;
  std::vector<Viewpoint>& list = store_.viewpoints(static_cast<ViewKind>(status.viewKind));
  // Converts the const pointer into the same list's mutable element through its index in that
  // list.
  return &list[static_cast<std::size_t>(entered - list.data())];
}

EffectsTarget StoreEffectsModel::effectsTarget() const { return targetAt(status_()); }

EffectsTarget StoreEffectsModel::targetAt(const camera::CameraStatus& status) const {
  EffectsTarget target;
  target.kind = static_cast<ViewKind>(status.viewKind);
  // For kinds that effects do not apply to, the target is empty.
  if (!effectsApplyTo(target.kind)) return {};
  if (const Viewpoint* selected = selectedViewpoint(status)) {
    target.viewpointId = selected->id;
    target.viewpointName = selected->name;
    target.levels = selected->effects;
  } else {
    target.levels = store_.aircraftLevels()[levelsIndex(target.kind)];
  }
  return target;
}

void StoreEffectsModel::storeEffectLevels(const EffectsTarget& target) {
  const camera::CameraStatus status = status_();
  const EffectsTarget now = targetAt(status);
  // The write is dropped if the kind or viewpoint has changed since the page read its target, so
  // levels never land on a viewpoint the page did not show.
  if (!effectsApplyTo(now.kind) || now.kind != target.kind || now.viewpointId != target.viewpointId) return;
  if (Viewpoint* selected = selectedViewpoint(status)) {
    selected->effects = target.levels;
  } else {
    store_.aircraftLevels()[levelsIndex(target.kind)] = target.levels;
  }
  store_.markAircraftDirty();
  // The callback is optional and runs only after the store was updated and marked.
  if (levelsChanged_) levelsChanged_();
}

}  // namespace zelto::ui
