// The axis settings dialog: it starts from the binding, "idles at its low end" is offered only
// for a slider, the zones show in per cent, and the live line follows the controller and the
// settings as they stand in the dialog.
#include <gtest/gtest.h>

#include "tests/pages/dialog_fixture.h"
#include "tests/pages/fake_capture_input.h"
#include "ui/keys.h"
#include "ui/pages/axis_settings_dialog.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

using testing::FakeCaptureInput;
using testing::pad;
using Fixture = testing::DialogFixture;

// Axis 1 with a 10% deadzone and every other field left at its default is the starting binding in
// all three tests. Both "10%" and "0%" in the first paint come from this binding.
input::AxisBinding leftStickY() {
  input::AxisBinding binding;
  binding.axis = 1;
  binding.deadzone = 10;
  return binding;
}

TEST(AxisSettingsDialog, TheUserChangesEverySettingWithTheKeyboard) {
  Fixture f;
  FakeCaptureInput input;
  AxisSettingsDialog dialog(input::kAxisForwardBack, leftStickY(), L"Xbox controller: Left stick up/down", input);
  RecordingPainter before(1.0), after(1.0);
  // The posted steps run while `ask` has the dialog open, and `ask` returns once one of them
  // closes it.
  f.host.post([&] {
    f.host.paintAll(before, {0, 0, 2000, 1800});
    // "Idles at its low end" is only offered for a slider, so it starts disabled and becomes
    // enabled by ticking Slider.
    EXPECT_FALSE(dialog.idlesLow().enabled());
    f.press(dialog.slider(), keys::kSpace);
    EXPECT_TRUE(dialog.idlesLow().enabled());
    f.press(dialog.idlesLow(), keys::kSpace);
    f.press(dialog.reverse(), keys::kSpace);
    // Left lowers the deadzone by one per cent step, from 10 to 9, and End moves the high zone to
    // its top, which the expected binding gives as 45.
    f.press(dialog.deadzone(), keys::kLeft);
    f.press(dialog.highZone(), keys::kEnd);
    f.host.paintAll(after, {0, 0, 2000, 1800});
    // Return on button 0 accepts the dialog, so `ask` returns the edited binding.
    f.press(dialog.button(0), keys::kReturn);
  });
  const std::optional<input::AxisBinding> edited = dialog.ask(f.host);
  ASSERT_TRUE(edited);
  input::AxisBinding expected = leftStickY();
  // Only the three ticked flags, the deadzone and the high zone differ from the starting binding.
  // Any other field that changed would fail the equality check.
  expected.flags = input::kAxisSlider | input::kAxisIdlesLow | input::kAxisReverse;
  expected.deadzone = 9;
  expected.highZone = 45;
  EXPECT_EQ(expected, *edited);
  EXPECT_NE(before.findText(L"Axis settings: Xbox controller: Left stick up/down"), nullptr);
  EXPECT_NE(before.findText(L"10%"), nullptr);
  EXPECT_NE(before.findText(L"0%"), nullptr);
  // No device is connected in this test, so the live line reports that from the first paint.
  EXPECT_NE(before.findText(L"Now: the controller is not connected."), nullptr);
  EXPECT_NE(after.findText(L"9%"), nullptr);
  EXPECT_NE(after.findText(L"45%"), nullptr);
}

TEST(AxisSettingsDialog, CancelKeepsTheBinding) {
  Fixture f;
  FakeCaptureInput input;
  AxisSettingsDialog dialog(input::kAxisForwardBack, leftStickY(), L"pad", input);
  f.host.post([&] {
    // Escape discards the change to Reverse: `ask` returns nothing and the caller keeps its
    // binding.
    f.press(dialog.reverse(), keys::kSpace);
    f.host.keyDown(keys::kEscape);
  });
  EXPECT_FALSE(dialog.ask(f.host));
}

TEST(AxisSettingsDialog, TheLiveLineFollowsTheAxisAndTheSettings) {
  Fixture f;
  FakeCaptureInput input;
  input.devices = {pad()};
  // Raw values run from -1 to 1, so -0.5 reads as (−0.5 + 1) / 2 = 25% of travel.
  input.devices[0].axisValue[1] = -0.5;  // stick pushed half forward
  AxisSettingsDialog dialog(input::kAxisForwardBack, leftStickY(), L"pad", input);
  std::vector<std::wstring> lines;
  f.host.post([&] {
    lines.push_back(dialog.liveLine());
    f.press(dialog.reverse(), keys::kSpace);
    // Ticking Reverse changes the direction in the line at once, without another animation step,
    // so the line follows the dialog's settings and not only polls.
    lines.push_back(dialog.liveLine());
    input.devices[0].axisValue[1] = 0.05;  // back inside the deadzone
    // Each animation step reads the input again. At 0.05 the axis shows (0.05 + 1) / 2 ≈ 53%, and
    // its 0.05 deflection is inside the 10% deadzone, so the line reports no effect.
    f.host.animationStep(0.015);
    lines.push_back(dialog.liveLine());
    input.devices.clear();
    f.host.animationStep(0.015);
    lines.push_back(dialog.liveLine());
    f.host.keyDown(keys::kEscape);
  });
  // The result is ignored, since this test only checks the recorded lines and ends with Escape.
  dialog.ask(f.host);
  EXPECT_EQ((std::vector<std::wstring>{
                L"Now: the axis is at 25%, moving forward at 44% of full speed.",  // (0.5 - 0.1) / 0.9
                L"Now: the axis is at 25%, moving back at 44% of full speed.",
                L"Now: the axis is at 53%, which does nothing.",
                L"Now: the controller is not connected.",
            }),
            lines);
}

}  // namespace
}  // namespace zelto::ui
