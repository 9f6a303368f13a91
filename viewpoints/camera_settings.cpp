#include "viewpoints/camera_settings.h"

#include <algorithm>
#include <cmath>

namespace zelto {

namespace {

// Rows: Interior, Exterior, Static; within each, Keyboard, Controller, Mouse.
constexpr CameraSettings kDefaults = {{
    {{{{0.95, 6, 0.8, 30, 40, 30}}, {{0.5, 50, 0.25, 40, 40, 40}}, {{0.5, 0.02, 0.1, 0, 40, 0}}}},
    {{{{8, 6, 0.8, 30, 40, 30}}, {{4.5, 50, 0.5, 40, 40, 40}}, {{0.5, 0.02, 0.1, 0, 40, 0}}}},
    {{{{37, 18, 0.5, 30, 40, 30}}, {{0.5, 90, 0.5, 40, 40, 40}}, {{0.5, 0.02, 0.1, 0, 40, 0}}}},
}};

}  // namespace

CameraSettings defaultCameraSettings() { return kDefaults; }

std::optional<double> SnapRange::snap(double value) const {
  if (!std::isfinite(value)) return std::nullopt;
  // std::round rounds halves away from zero. Kept in double: a huge value must not overflow.
  const double steps = std::round((max - min) / step);
  const double index = std::clamp(std::round((value - min) / step), 0.0, steps);
  // For a decimal step below 1 the grid point is the fraction (n / per unit), so that 0.1 is
  // the double nearest 0.1 and a value read back from a file equals the one written.
  if (step < 1) {
    const double perUnit = std::round(1 / step);
    return std::round(min * perUnit + index) / perUnit;
  }
  return min + index * step;
}

SnapRange cameraParameterRange(ViewKind kind, InputGroup group, CameraParameter parameter) {
  const bool mouse = group == InputGroup::Mouse;
  switch (parameter) {
    case CameraParameter::TranslationSpeed:
      return kind == ViewKind::Exterior || kind == ViewKind::Static ? SnapRange{0.05, 50.0, 0.05}
                                                                     : SnapRange{0.05, 5.0, 0.05};
    case CameraParameter::PanSpeed:
      return mouse ? SnapRange{0.001, 0.5, 0.001} : SnapRange{1.0, 360.0, 1.0};
    case CameraParameter::ZoomSpeed:
      return mouse ? SnapRange{0.01, 1.0, 0.01} : SnapRange{0.05, 5.0, 0.05};
    case CameraParameter::TranslationWeight:
    case CameraParameter::PanWeight:
    case CameraParameter::ZoomWeight:
      break;
  }
  return SnapRange{0.0, 100.0, 1.0};
}

bool setCameraParameter(CameraSettings& settings, ViewKind kind, InputGroup group,
                        CameraParameter parameter, double value) {
  const std::optional<double> snapped = cameraParameterRange(kind, group, parameter).snap(value);
  if (!snapped) return false;
  settings.forKind(kind)[group][parameter] = *snapped;
  return true;
}

}  // namespace zelto
