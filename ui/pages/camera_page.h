// The camera page: the speeds and weights of the loaded aircraft's camera, for the view kind and
// the input group chosen in its two selectors, as six slider rows on their grids. The mouse moves
// no translation, so its group shows no translation rows and its pan speed in degrees per pixel.
#pragma once

#include <array>

#include "ui/pages/design_layout.h"
#include "ui/pages/slider_row.h"
#include "ui/slider.h"
#include "ui/widget.h"
#include "viewpoints/camera_settings.h"

namespace zelto::ui {

// What the page reads and changes. The program stores the settings where the camera thread reads
// them on its next tick, and saves them with the aircraft.
class CameraPageModel {
 public:
  virtual CameraSettings cameraSettings() const = 0;
  virtual void storeCameraSettings(const CameraSettings& settings) = 0;

 protected:
  ~CameraPageModel() = default;
};

class CameraPage : public Panel, private WidgetListener {
 public:
  explicit CameraPage(CameraPageModel& model);

  // Reads the settings again (another aircraft may have loaded).
  void refresh();
  // Shows the rows of this view kind (Interior, Exterior or Static) and input group.
  void choose(ViewKind kind, InputGroup group);

  SegmentedControl& viewKinds() { return *viewKinds_; }
  SegmentedControl& inputGroups() { return *inputGroups_; }
  SliderRow& row(CameraParameter parameter) { return *rows_[static_cast<int>(parameter)]; }
  ViewKind viewKind() const;
  InputGroup inputGroup() const;

 protected:
  void boundsChanged() override;
  void paintSelf(Painter& painter) override;

 private:
  void valueChanged(Widget& widget) override;
  WidgetListener* listener() { return this; }
  // The rows of the chosen kind and group: grids, values, which are offered, where they stand.
  void showChoice();
  void showValue(CameraParameter parameter, const CameraSettings& settings);
  void placeRows();

  CameraPageModel& model_;
  DesignLayout layout_;
  SegmentedControl* viewKinds_ = nullptr;
  SegmentedControl* inputGroups_ = nullptr;
  std::array<SliderRow*, kCameraParameterCount> rows_{};
  Rect speedCard_;  // design units, as the weight card
  Rect weightCard_;
};

}  // namespace zelto::ui
