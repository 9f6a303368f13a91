// Set a key and Add an axis: the hooks' capture runs exactly while the dialog waits, the first
// trigger closes it with its display name, controllers count only while the window is in
// front, and Cancel leaves nothing.
#include <gtest/gtest.h>

#include "input/display_names.h"
#include "input/hook_state.h"
#include "tests/pages/dialog_fixture.h"
#include "tests/pages/fake_capture_input.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

using testing::FakeCaptureInput;
using testing::pad;
using Fixture = testing::DialogFixture;

constexpr int kCaptureIndex = input::kCaptureMessage - 0x8010;  // the first layer message

TEST(KeyCaptureDialog, TheHooksCaptureWhileItWaitsAndTheirTriggerClosesIt) {
  Fixture f;
  FakeCaptureInput input;
  KeyCaptureDialog dialog(L"Pan left", input);
  RecordingPainter painter(1.0);
  bool capturingDuringRun = false;
  f.host.post([&] {
    capturingDuringRun = input.keyCapture;
    f.host.paintAll(painter, {0, 0, 2000, 1800});
    f.host.appMessage(kCaptureIndex, 'J', input::kModCtrl | input::kModShift);
  });
  const std::optional<ViewpointTrigger> trigger = dialog.ask(f.host);
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(capturingDuringRun);
  EXPECT_FALSE(input.keyCapture);
  EXPECT_FALSE(trigger->isButton);
  EXPECT_EQ((input::KeyBinding{'J', input::kModCtrl | input::kModShift}), trigger->key);
  EXPECT_EQ(input::keyBindingName(trigger->key), trigger->displayName);
  EXPECT_NE(painter.findText(L"Set a key"), nullptr);
  const PaintOp* prompt = painter.findText(L"Press a key, a mouse button or a controller button for \x22Pan left\x22, "
                                           L"or turn the mouse wheel. Hold Ctrl, Shift or Alt with it to make a "
                                           L"combination. Every key counts, Esc too: click Cancel to stop.");
  EXPECT_NE(prompt, nullptr);
}

TEST(KeyCaptureDialog, TheWheelAndMouseButtonsComeAsKeyCodes) {
  struct Case {
    std::uintptr_t key;
    std::intptr_t modifiers;
    const wchar_t* name;
  };
  for (const Case& c : {Case{384, 0, L"Mouse wheel up"}, Case{6, input::kModAlt, L"Alt+Mouse button 5"},
                        Case{4, 0, L"Middle mouse button"}}) {
    Fixture f;
    FakeCaptureInput input;
    KeyCaptureDialog dialog(L"Zoom in", input);
    f.host.post([&] { f.host.appMessage(kCaptureIndex, c.key, c.modifiers); });
    const std::optional<ViewpointTrigger> trigger = dialog.ask(f.host);
    ASSERT_TRUE(trigger) << c.key;
    EXPECT_EQ(c.name, trigger->displayName);
  }
}

TEST(KeyCaptureDialog, SomethingThatIsNoTriggerLeavesItWaiting) {
  Fixture f;
  FakeCaptureInput input;
  KeyCaptureDialog dialog(L"Pan left", input);
  f.host.post([&] {
    f.host.appMessage(kCaptureIndex, 1, 0);                      // the left mouse button is never a trigger
    f.host.appMessage(kCaptureIndex, input::kKeyLeftShift, 1);   // Shift with its own bit
    f.host.appMessage(kCaptureIndex, 0x10000 + 'A', 0);          // beyond a key code
    f.host.appMessage(kCaptureIndex + 1, 'A', 0);                // another message
    f.host.keyDown(0x0D);  // Return repeating, held since the row was activated with it
    f.host.keyDown(0x20);
    EXPECT_FALSE(dialog.ended());
    dialog.button(0).keyDown(0x20);                              // Cancel
  });
  EXPECT_FALSE(dialog.ask(f.host));
  EXPECT_FALSE(input.keyCapture);
}

TEST(KeyCaptureDialog, AControllerButtonPressedWhileItWaitsIsTaken) {
  Fixture f;
  FakeCaptureInput input;
  input.devices = {pad()};
  input.devices[0].down[0] = true;  // A held as the dialog opens: not a choice
  KeyCaptureDialog dialog(L"Next viewpoint", input);
  f.host.post([&] {
    f.host.animationStep(0.015);
    EXPECT_FALSE(dialog.ended());
    input.inFront = false;  // another window in front: its presses are not for the dialog
    input.devices[0].down[1] = true;
    f.host.animationStep(0.015);
    EXPECT_FALSE(dialog.ended());
    input.inFront = true;
    input.modifiers = input::kModShift;
    f.host.animationStep(0.015);
  });
  const std::optional<ViewpointTrigger> trigger = dialog.ask(f.host);
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(trigger->isButton);
  EXPECT_EQ((input::ButtonBinding{0, 0, 0, 1, input::kModShift}), trigger->button);
  EXPECT_EQ(L"Shift+Xbox controller: B", trigger->displayName);
  EXPECT_FALSE(f.host.animating());
}

TEST(AxisCaptureDialog, TakesTheAxisMovedFromItsRestWithoutTheKeyboard) {
  Fixture f;
  FakeCaptureInput input;
  input.devices = {pad()};
  input.devices[0].axisValue[2] = -1.0;  // the left trigger rests at its low end
  AxisCaptureDialog dialog(input::kAxisZoom, input);
  RecordingPainter painter(1.0);
  f.host.post([&] {
    f.host.paintAll(painter, {0, 0, 2000, 1800});
    input.devices[0].axisValue[0] = 0.4;  // not far enough
    f.host.animationStep(0.015);
    EXPECT_FALSE(dialog.ended());
    input.devices[0].axisValue[2] = 0.2;
    f.host.animationStep(0.015);
  });
  const std::optional<input::AxisBinding> binding = dialog.ask(f.host);
  ASSERT_TRUE(binding);
  EXPECT_EQ(0, input.keyCaptures);
  EXPECT_EQ(2, binding->axis);
  EXPECT_EQ(input::kAxisIdlesLow, binding->flags);
  EXPECT_EQ(10, binding->deadzone);
  EXPECT_NE(painter.findText(L"Add an axis"), nullptr);
  EXPECT_NE(painter.findText(L"Move the controller axis for \x22Zoom in/out\x22 from where it rests most of the way "
                             L"to one end."),
            nullptr);
}

TEST(AxisCaptureDialog, EscapeCancels) {
  Fixture f;
  FakeCaptureInput input;
  AxisCaptureDialog dialog(input::kAxisRoll, input);
  f.host.post([&] { f.host.keyDown(0x1B); });
  EXPECT_FALSE(dialog.ask(f.host));
}

}  // namespace
}  // namespace zelto::ui
