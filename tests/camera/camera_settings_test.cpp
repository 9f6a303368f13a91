/*
 * Checks the camera settings table: the default values and how they are laid out flat, snapping of
 * set values onto each parameter's range and grid, refusal of non-finite values, and that grid
 * values snap to themselves. Values are read either through `kinds[k].groups[g].values[p]` or
 * through `forKind`, indexed by InputGroup and CameraParameter. Each case starts from a fresh
 * defaultCameraSettings copy, so one set cannot leak into the next.
 */
#include "viewpoints/camera_settings.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zelto {
namespace {

TEST(CameraSettingsTest, DefaultsAreLaidOutKindThenGroupThenParameter) {
  const CameraSettings s = defaultCameraSettings();
  // The offsets give the layout: 18 doubles per view kind and 6 per input group, ordered Interior,
  // Exterior, Static and Keyboard, Controller, Mouse; Static, Mouse, PanSpeed sits at 2*18 + 2*6 +
  // 1 = 49.
  const double* flat = &s.kinds[0].groups[0].values[0];
  EXPECT_EQ(flat[0], 0.95);                 // Interior, Keyboard, TranslationSpeed
  EXPECT_EQ(flat[6 + 1], 50);               // Interior, Controller, PanSpeed
  EXPECT_EQ(flat[18 + 0], 8);               // Exterior, Keyboard, TranslationSpeed
  EXPECT_EQ(flat[36 + 12 + 1], 0.02);       // Static, Mouse, PanSpeed
  EXPECT_EQ(flat[36 + 6 + 1], 90);          // Static, Controller, PanSpeed
  EXPECT_EQ(s.forKind(ViewKind::Static)[InputGroup::Keyboard][CameraParameter::TranslationSpeed], 37);
  EXPECT_EQ(s.forKind(ViewKind::None)[InputGroup::Keyboard][CameraParameter::TranslationSpeed], 0.95)
      << "no view kind reads the interior's settings";
  for (int kind = 0; kind < kViewKindCount; ++kind) {
    const CameraParameters& mouse = s.kinds[kind][InputGroup::Mouse];
    EXPECT_EQ(mouse[CameraParameter::TranslationSpeed], 0.5);
    EXPECT_EQ(mouse[CameraParameter::TranslationWeight], 0);
  }
}

TEST(CameraSettingsTest, SnapsOntoTheGrid) {
  struct Case {
    ViewKind kind;
    InputGroup group;
    CameraParameter parameter;
    double value;
    double stored;
  };
  // Each value is clamped into its parameter's range and rounded to its step: 60 becomes 5 for the
  // interior keyboard speed but 50 for the exterior one, -3 becomes 0, 1e300 becomes 360, and
  // 0.2551 becomes 0.26.
  const Case cases[] = {
      {ViewKind::Interior, InputGroup::Mouse, CameraParameter::PanSpeed, 0.0004, 0.001},
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::TranslationSpeed, 60, 5.0},
      {ViewKind::Exterior, InputGroup::Keyboard, CameraParameter::TranslationSpeed, 60, 50.0},
      {ViewKind::Static, InputGroup::Controller, CameraParameter::TranslationSpeed, 0.124, 0.1},
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::PanWeight, 40.5, 41},  // half up
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::PanWeight, 40.49, 40},
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::PanWeight, -3, 0},
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::PanSpeed, 1e300, 360},
      {ViewKind::Interior, InputGroup::Keyboard, CameraParameter::PanSpeed, -1e300, 1},
      {ViewKind::Interior, InputGroup::Mouse, CameraParameter::ZoomSpeed, 0.2551, 0.26},
      {ViewKind::Interior, InputGroup::Controller, CameraParameter::ZoomSpeed, 7, 5.0},
  };
  for (const Case& c : cases) {
    CameraSettings s = defaultCameraSettings();
    // A finite value outside the range is still accepted; only the stored value differs from it.
    ASSERT_TRUE(setCameraParameter(s, c.kind, c.group, c.parameter, c.value));
    EXPECT_NEAR(s.forKind(c.kind)[c.group][c.parameter], c.stored, 1e-12) << c.value;
  }
}

// NaN and both infinities make the call return false and leave the default 0.8 in place.
TEST(CameraSettingsTest, NonFiniteValuesAreRefused) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    CameraSettings s = defaultCameraSettings();
    EXPECT_FALSE(setCameraParameter(s, ViewKind::Exterior, InputGroup::Keyboard,
                                    CameraParameter::ZoomSpeed, bad));
    EXPECT_EQ(s.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::ZoomSpeed], 0.8);
  }
}

}  // namespace
}  // namespace zelto

namespace zelto {
namespace {

// A value read back from a file is snapped again: the defaults and decimal grid points must
// come back as the very same doubles.
TEST(CameraSettingsTest, GridPointsSnapToThemselvesExactly) {
  const CameraSettings defaults = defaultCameraSettings();
  for (int k = 0; k < kViewKindCount; ++k) {
    for (int g = 0; g < kInputGroupCount; ++g) {
      for (int p = 0; p < kCameraParameterCount; ++p) {
        const double value = defaults.kinds[k].groups[g].values[p];
        // viewKindOfIndex maps the loop index to the ViewKind whose range applies.
        const SnapRange range = cameraParameterRange(viewKindOfIndex(k), static_cast<InputGroup>(g),
                                                     static_cast<CameraParameter>(p));
        EXPECT_EQ(range.snap(value), value) << k << g << p;
      }
    }
  }
  // 0.95 is 19 steps of 0.05, but the snapped result must equal the literal 0.95 exactly.
  EXPECT_EQ(SnapRange({0.05, 5.0, 0.05}).snap(0.95), 0.95);
  EXPECT_EQ(SnapRange({0.001, 0.5, 0.001}).snap(0.123), 0.123);
}

}  // namespace
}  // namespace zelto
