// The camera and effects pages' models over the viewpoints' store: camera settings go to the
// camera thread's copy (under its lock) and the effect levels to the viewpoint or the aircraft
// the camera uses now. Either change marks the aircraft's file for the store's next flush, which
// writes it (and shows the store's message when it cannot).
#pragma once

#include <functional>

#include "camera/camera_records.h"
#include "ui/pages/camera_page.h"
#include "ui/pages/effects_page.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto::ui {

class StoreCameraModel final : public CameraPageModel {
 public:
  explicit StoreCameraModel(ViewpointStore& store) : store_(store) {}
  CameraSettings cameraSettings() const override { return store_.cameraSettings(); }
  void storeCameraSettings(const CameraSettings& settings) override;

 private:
  ViewpointStore& store_;
};

class StoreEffectsModel final : public EffectsPageModel {
 public:
  using StatusSource = std::function<camera::CameraStatus()>;
  // `levelsChanged`: hands the camera the levels that apply now.
  StoreEffectsModel(ViewpointStore& store, StatusSource status, std::function<void()> levelsChanged);
  EffectsTarget effectsTarget() const override;
  // Does nothing unless `target` is still what effectsTarget() names.
  void storeEffectLevels(const EffectsTarget& target) override;

 private:
  EffectsTarget targetAt(const camera::CameraStatus& status) const;
  // The selected viewpoint's record, or null.
  Viewpoint* selectedViewpoint(const camera::CameraStatus& status) const;

  ViewpointStore& store_;
  StatusSource status_;
  std::function<void()> levelsChanged_;
};

}  // namespace zelto::ui
