/*
 * Tests ControllerEvaluator::evaluate, which takes the devices, the bindings, the current
 * modifiers and the mode on each call and returns a ControllerState of motion bits and axis
 * values, appending fired one-shot commands and viewpoints to a message list. Between calls the
 * evaluator remembers which buttons are pressed and what each press matched, so modifiers and mode
 * count only when a button goes down and one-shots fire once per press. The fixture holds one
 * joystick, empty bindings and the evaluator, and run clears the messages before each call.
 */
#include <gtest/gtest.h>

#include "input/controller_evaluate.h"

namespace zelto::input {
namespace {

constexpr std::uint16_t kVendor = 0x044F;
constexpr std::uint16_t kProduct = 0xB10A;

// The joystick has 12 buttons, one hat and all eight axes, and every binding helper below targets
// its vendor and product.
ControllerDevice joystick(std::uint16_t instance = 0) {
  ControllerDevice device;
  device.vendorId = kVendor;
  device.productId = kProduct;
  device.instance = instance;
  device.name = L"Stick";
  device.buttonCount = 12;
  device.hatCount = 1;
  device.axisPresent.fill(true);
  return device;
}

ButtonBinding button(std::uint16_t number, std::uint16_t modifiers = 0, std::uint16_t instance = 0) {
  return {kVendor, kProduct, instance, number, modifiers};
}

AxisBinding axisBinding(std::uint16_t deviceAxis, std::uint16_t modifiers = 0,
                        std::uint16_t instance = 0) {
  AxisBinding binding;
  binding.vendorId = kVendor;
  binding.productId = kProduct;
  binding.instance = instance;
  binding.axis = deviceAxis;
  binding.modifiers = modifiers;
  return binding;
}

class ControllerEvaluateTest : public ::testing::Test {
 protected:
  // Messages are cleared first so each check sees only the output of that call.
  ControllerState run(std::uint16_t modifiers = 0, std::uint32_t mode = kModeAll) {
    messages.clear();
    return evaluator.evaluate(devices, bindings, modifiers, mode, messages);
  }

  ControllerBindings bindings;
  std::vector<ControllerDevice> devices{joystick()};
  ControllerEvaluator evaluator;
  std::vector<ControllerMessage> messages;
};

TEST_F(ControllerEvaluateTest, ModifiersCountOnlyAtThePress) {
  ASSERT_TRUE(bindings.lists.addButton(kPanLeft, button(3, kModShift)));
  devices[0].down[3] = true;

  EXPECT_EQ(0u, run(/*modifiers=*/0).motion);  // pressed without Shift: nothing, now or later
  EXPECT_EQ(0u, run(kModShift).motion);

  devices[0].down[3] = false;
  run(kModShift);
  devices[0].down[3] = true;
  // Releasing and pressing again with Shift makes a new press that matches, and the match lasts
  // while the button stays down.
  EXPECT_EQ(motion::kPanLeft, run(kModShift).motion);  // pressed with Shift
  EXPECT_EQ(motion::kPanLeft, run(0).motion);          // Shift released, button still held
  devices[0].down[3] = false;
  EXPECT_EQ(0u, run(0).motion);
}

TEST_F(ControllerEvaluateTest, OneShotCommandsAndViewpointsFireOncePerPress) {
  ASSERT_TRUE(bindings.lists.addButton(kStaticViewpoint, button(130)));  // hat 0 down
  ASSERT_TRUE(bindings.lists.addButton(kNextViewpoint, button(130)));
  ASSERT_TRUE(bindings.lists.addButton(kMoveUp, button(130)));
  // Only the two plain bindings of button 130 fire, in their list order; the Alt binding and
  // button 131 do not match.
  bindings.viewpoints = {{button(130), 41}, {button(131), 99}, {button(130, kModAlt), 7},
                         {button(130), 42}};
  devices[0].down[130] = true;

  const ControllerState state = run();
  // kMoveUp is held, so it shows up as motion, not as a message; the command messages don't follow
  // the order in which the commands were added.
  EXPECT_EQ(motion::kUp, state.motion);
  const std::vector<ControllerMessage> expected = {{ControllerMessage::kCommand, kNextViewpoint},
                                                   {ControllerMessage::kCommand, kStaticViewpoint},
                                                   {ControllerMessage::kViewpoint, 41},
                                                   {ControllerMessage::kViewpoint, 42}};
  EXPECT_EQ(expected, messages);
  run();
  EXPECT_TRUE(messages.empty());  // still held: nothing fires again
}

TEST_F(ControllerEvaluateTest, AnAxisBoundWithCtrlWorksOnlyWhileCtrlIsHeld) {
  ASSERT_TRUE(bindings.lists.addAxis(kAxisZoom, axisBinding(2, kModCtrl)));
  devices[0].axisValue[2] = 1.0;
  EXPECT_DOUBLE_EQ(1.0, run(kModCtrl).axis[kAxisZoom]);
  EXPECT_DOUBLE_EQ(0.0, run(0).axis[kAxisZoom]);
  // Axis modifiers must match exactly, so Ctrl plus Shift turns the Ctrl axis off.
  EXPECT_DOUBLE_EQ(0.0, run(kModCtrl | kModShift).axis[kAxisZoom]);  // modifiers match exactly
}

TEST_F(ControllerEvaluateTest, AxesSumShapedValuesAndClampTheSum) {
  devices.push_back(joystick(1));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisForwardBack, axisBinding(1)));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisForwardBack, axisBinding(1, 0, /*instance=*/1)));
  AxisBinding reversed = axisBinding(3);
  reversed.flags = kAxisReverse;
  ASSERT_TRUE(bindings.lists.addAxis(kAxisRoll, reversed));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisRoll, axisBinding(4)));
  devices[0].axisValue[1] = -1.0;
  devices[1].axisValue[1] = -1.0;
  devices[0].axisValue[3] = -0.5;
  devices[0].axisValue[4] = 0.25;

  const ControllerState state = run();
  // Shaped values from every matching binding are added and the sum is clamped to [-1, 1]: two -1
  // deflections give -1, and for roll the reversed -0.5 becomes 0.5 and plus 0.25 gives 0.75.
  EXPECT_DOUBLE_EQ(-1.0, state.axis[kAxisForwardBack]);  // two full deflections: -1, not -2
  EXPECT_DOUBLE_EQ(0.75, state.axis[kAxisRoll]);         // reversed -0.5, plus 0.25
  EXPECT_DOUBLE_EQ(0.0, state.axis[kAxisLeftRight]);     // no binding
}

TEST_F(ControllerEvaluateTest, AbsentAxesAndMissingDevicesContributeNothing) {
  ASSERT_TRUE(bindings.lists.addAxis(kAxisLeftRight, axisBinding(7)));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisLeftRight, axisBinding(0, 0, /*instance=*/3)));
  devices[0].axisPresent[7] = false;
  devices[0].axisValue[7] = 1.0;
  devices[0].axisValue[0] = 1.0;
  // Axis 7 is absent, and the second binding names instance 3, which is not connected, so neither
  // adds anything.
  EXPECT_DOUBLE_EQ(0.0, run().axis[kAxisLeftRight]);
}

TEST_F(ControllerEvaluateTest, SwitchingOnlyLetsViewSwitchesThroughAndZeroesTheRest) {
  ASSERT_TRUE(bindings.lists.addButton(kExteriorViewpoint, button(0)));
  ASSERT_TRUE(bindings.lists.addButton(kNextCamera, button(0)));
  ASSERT_TRUE(bindings.lists.addButton(kMoveForward, button(0)));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisZoom, axisBinding(2)));
  bindings.viewpoints = {{button(0), 5}};
  devices[0].down[0] = true;
  devices[0].axisValue[2] = 1.0;

  // Switching-only keeps view switches and viewpoints as messages; the held command, the
  // next-camera command and the axis are all left at zero.
  const ControllerState state = run(0, kModeSwitchingOnly);
  EXPECT_EQ(ControllerState{}, state);
  const std::vector<ControllerMessage> expected = {
      {ControllerMessage::kCommand, kExteriorViewpoint}, {ControllerMessage::kViewpoint, 5}};
  EXPECT_EQ(expected, messages);

  // The press happened without camera commands: turning them on later does not move.
  EXPECT_EQ(0u, run(0, kModeAll).motion);
}

TEST_F(ControllerEvaluateTest, ModeOffFiresNothingButTheHeldButtonStaysPressed) {
  ASSERT_TRUE(bindings.lists.addButton(kNextViewpoint, button(1)));
  bindings.viewpoints = {{button(1), 5}};
  devices[0].down[1] = true;
  // In kModeOff nothing fires, but the press is still recorded, so it can't fire later in
  // kModeAll.
  EXPECT_EQ(ControllerState{}, run(0, kModeOff));
  EXPECT_TRUE(messages.empty());
  run(0, kModeAll);
  EXPECT_TRUE(messages.empty());  // the same press: it does not fire late
}

TEST_F(ControllerEvaluateTest, ADroppedDeviceReleasesItsButtons) {
  ASSERT_TRUE(bindings.lists.addButton(kMouseLook, button(5)));
  ASSERT_TRUE(bindings.lists.addButton(kSaveViewpoint, button(5)));
  devices[0].down[5] = true;
  EXPECT_EQ(motion::kMouseLook, run().motion);
  ASSERT_EQ(1u, messages.size());

  devices.clear();
  EXPECT_EQ(0u, run().motion);
  // A device missing from the list drops its pressed buttons, so motion stops and pressed() is
  // empty.
  EXPECT_TRUE(evaluator.pressed().empty());

  devices.push_back(joystick());
  devices[0].down[5] = true;  // back with the button held: a new press
  EXPECT_EQ(motion::kMouseLook, run().motion);
  // The button is down again after the device comes back, so it is a new press and the one-shot
  // fires once more.
  EXPECT_EQ(1u, messages.size());
}

TEST_F(ControllerEvaluateTest, TwoIdenticalDevicesAreToldApartByInstance) {
  devices.push_back(joystick(1));
  ASSERT_TRUE(bindings.lists.addButton(kMoveLeft, button(2, 0, 1)));
  devices[0].down[2] = true;
  // Instance 0 pressing button 2 does not match a binding for instance 1.
  EXPECT_EQ(0u, run().motion);
  devices[1].down[2] = true;
  EXPECT_EQ(motion::kLeft, run().motion);
  devices[0].down[2] = false;
  EXPECT_EQ(motion::kLeft, run().motion);
}

TEST_F(ControllerEvaluateTest, MessagesFollowThePressOrderAcrossDevices) {
  ControllerDevice pad;
  // An XInput pad filled from an empty reading has vendor, product and instance 0, which the
  // all-zero button binding below matches as its button 0.
  fillXInputDevice(0, {}, pad);
  devices.push_back(pad);
  ASSERT_TRUE(bindings.lists.addButton(kPreviousViewpoint, button(9)));
  ASSERT_TRUE(bindings.lists.addButton(kNextCamera, {0, 0, 0, 0, 0}));  // pad's A
  devices[0].down[9] = true;
  devices[1].down[0] = true;
  // Both buttons go down in the same call, and the messages come out in the order of the devices
  // in the list.
  run();
  const std::vector<ControllerMessage> expected = {
      {ControllerMessage::kCommand, kPreviousViewpoint}, {ControllerMessage::kCommand, kNextCamera}};
  EXPECT_EQ(expected, messages);
}

}  // namespace
}  // namespace zelto::input
