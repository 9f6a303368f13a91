// Camera and effects page models that keep their data in memory: the pages' previews and
// measurements run on them without the store or the camera behind.
#pragma once

#include "ui/pages/camera_page.h"
#include "ui/pages/effects_page.h"

namespace zelto::ui {

class MemoryCameraModel final : public CameraPageModel {
 public:
  CameraSettings cameraSettings() const override { return settings_; }
  void storeCameraSettings(const CameraSettings& settings) override { settings_ = settings; }

 private:
  CameraSettings settings_ = defaultCameraSettings();
};

class MemoryEffectsModel final : public EffectsPageModel {
 public:
  explicit MemoryEffectsModel(EffectsTarget target) : target_(std::move(target)) {}
  EffectsTarget effectsTarget() const override { return target_; }
  void storeEffectLevels(const EffectsTarget& target) override { target_ = target; }

 private:
  EffectsTarget target_;
};

}  // namespace zelto::ui
