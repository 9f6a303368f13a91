// The camera's speeds and weights: six parameters for each view kind and input group.
//
// The block is laid out view kind first, then input group, then parameter, each an f64; the
// camera thread reads a whole copy of it. Every value lives on a grid (`SnapRange`): values set
// from files or the user interface are snapped onto it, and values that are not finite refused.
#pragma once

#include <optional>

#include "common/camera_types.h"

namespace zelto {

enum class CameraParameter : int {
  TranslationSpeed = 0,  // m/s at full input (mouse: unused)
  PanSpeed = 1,          // deg/s at full input; mouse: deg per pixel
  ZoomSpeed = 2,         // zoom factor per second at full input; mouse: per wheel notch
  TranslationWeight = 3, // 0..100 smoothing (mouse: unused)
  PanWeight = 4,         // 0..100 smoothing of heading, pitch and bank
  ZoomWeight = 5,        // 0..100 smoothing of zoom
};
inline constexpr int kCameraParameterCount = 6;

// One input group's parameters within one view kind.
struct CameraParameters {
  double values[kCameraParameterCount];

  double operator[](CameraParameter p) const { return values[static_cast<int>(p)]; }
  double& operator[](CameraParameter p) { return values[static_cast<int>(p)]; }
  friend bool operator==(const CameraParameters&, const CameraParameters&) = default;
};

// One view kind's parameters for the three input groups.
struct ViewKindCameraSettings {
  CameraParameters groups[kInputGroupCount];

  const CameraParameters& operator[](InputGroup g) const { return groups[static_cast<int>(g)]; }
  CameraParameters& operator[](InputGroup g) { return groups[static_cast<int>(g)]; }
  friend bool operator==(const ViewKindCameraSettings&, const ViewKindCameraSettings&) = default;
};

struct CameraSettings {
  ViewKindCameraSettings kinds[kViewKindCount];

  // ViewKind::None reads the interior's settings.
  const ViewKindCameraSettings& forKind(ViewKind kind) const { return kinds[viewKindIndex(kind)]; }
  ViewKindCameraSettings& forKind(ViewKind kind) { return kinds[viewKindIndex(kind)]; }
  friend bool operator==(const CameraSettings&, const CameraSettings&) = default;
};
static_assert(sizeof(CameraSettings) == 432, "3 kinds x 3 groups x 6 doubles");

CameraSettings defaultCameraSettings();

// A grid of allowed values: min, min + step, ..., max.
struct SnapRange {
  double min;
  double max;
  double step;

  // The grid point nearest to `value` (halves rounded away from zero), clamped into the range;
  // nothing for a value that is not finite.
  std::optional<double> snap(double value) const;
};

// The mouse moves no translation: its TranslationSpeed and TranslationWeight keep their
// defaults, are never stored and never shown.
constexpr bool isStoredCameraParameter(InputGroup group, CameraParameter parameter) {
  return group != InputGroup::Mouse ||
         (parameter != CameraParameter::TranslationSpeed && parameter != CameraParameter::TranslationWeight);
}

SnapRange cameraParameterRange(ViewKind kind, InputGroup group, CameraParameter parameter);

// Snaps `value` into the parameter's range and stores it. False (nothing changed) when the
// value is not finite.
bool setCameraParameter(CameraSettings& settings, ViewKind kind, InputGroup group,
                        CameraParameter parameter, double value);

}  // namespace zelto
