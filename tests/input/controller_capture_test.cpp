/*
 * Tests the capture helpers used when a control is being bound: ButtonCapture and AxisCapture take
 * a snapshot of the devices in begin, and each refresh returns the first new button press, or the
 * first axis moved far enough from where it rests, stamped with the modifiers passed to that
 * refresh. Also tests the live text that describes what a bound axis is doing now, and the
 * numbering of two devices that share one name.
 */
#include <gtest/gtest.h>

#include "input/controller_capture.h"
#include "resources/strings.h"

namespace zelto::input {
namespace {

// The stick has 8 buttons and device axes 0, 1, 2 and 6 present.
ControllerDevice stick(std::uint16_t instance = 0) {
  ControllerDevice device;
  device.vendorId = 0x06A3;
  device.productId = 0x0762;
  device.instance = instance;
  device.buttonCount = 8;
  device.axisPresent = {true, true, true, false, false, false, true, false};
  return device;
}

TEST(ControllerButtonCapture, TakesTheFirstNewPressWithItsModifiers) {
  std::vector<ControllerDevice> devices{stick(), stick(1)};
  devices[0].down[2] = true;  // held when the dialog opens
  ButtonCapture capture;
  capture.begin(devices);
  // Button 2 was already down at begin, so it is not a new press.
  EXPECT_FALSE(capture.refresh(devices, 0));

  devices[1].down[129] = true;  // hat 0 right on the second stick
  const auto captured = capture.refresh(devices, kModShift | kModAlt);
  ASSERT_TRUE(captured);
  EXPECT_EQ((ButtonBinding{0x06A3, 0x0762, 1, 129, kModShift | kModAlt}), *captured);
}

// A button held at begin only counts after it has been seen released and then pressed again.
TEST(ControllerButtonCapture, AButtonHeldAtTheStartCountsOnceReleasedAndPressedAgain) {
  std::vector<ControllerDevice> devices{stick()};
  devices[0].down[2] = true;
  ButtonCapture capture;
  capture.begin(devices);
  EXPECT_FALSE(capture.refresh(devices, 0));
  devices[0].down[2] = false;
  EXPECT_FALSE(capture.refresh(devices, 0));
  devices[0].down[2] = true;
  const auto captured = capture.refresh(devices, kModCtrl);
  ASSERT_TRUE(captured);
  EXPECT_EQ(2, captured->button);
  EXPECT_EQ(kModCtrl, captured->modifiers);
}

TEST(ControllerAxisCapture, TakesAnAxisMovedMoreThanHalfwayFromItsRest) {
  std::vector<ControllerDevice> devices{stick()};
  devices[0].axisValue[6] = -1.0;  // a throttle resting at its low end
  devices[0].axisValue[3] = 0.0;   // absent: never captured
  AxisCapture capture;
  capture.begin(devices);

  // Capture needs a change of more than 0.5 from the rest value: axis 0 moving 0 to 0.5 is not
  // enough, while axis 6 moving -1 to -0.4 (0.6) is; axis 3 is absent and ignored however far it
  // moves.
  devices[0].axisValue[0] = 0.5;  // exactly halfway: not yet
  devices[0].axisValue[3] = 1.0;
  EXPECT_FALSE(capture.refresh(devices, 0));

  devices[0].axisValue[6] = -0.4;
  const auto captured = capture.refresh(devices, kModCtrl);
  ASSERT_TRUE(captured);
  EXPECT_EQ(6, captured->axis);
  EXPECT_EQ(kModCtrl, captured->modifiers);
  // A captured axis gets deadzone 10 and high zone 0.
  EXPECT_EQ(10, captured->deadzone);
  EXPECT_EQ(0, captured->highZone);
  EXPECT_EQ(kAxisIdlesLow, captured->flags);  // it rested below 0
}

TEST(ControllerAxisCapture, ADeviceThatConnectsLaterRestsWhereItFirstIs) {
  std::vector<ControllerDevice> devices{stick()};
  AxisCapture capture;
  capture.begin(devices);

  devices.push_back(stick(1));
  devices[1].axisValue[1] = 0.9;  // a stick that arrives leaning: its rest
  // A device that first appears after begin takes its first seen values as its rest, so 0.9 is no
  // movement; the later -0.2 is 1.1 away and captured, without kAxisIdlesLow because the rest is
  // above 0.
  EXPECT_FALSE(capture.refresh(devices, 0));
  devices[1].axisValue[1] = -0.2;
  const auto captured = capture.refresh(devices, 0);
  ASSERT_TRUE(captured);
  EXPECT_EQ(1, captured->instance);
  EXPECT_EQ(1, captured->axis);
  EXPECT_EQ(0, captured->flags);
}

// The live line with the direction word of the string table.
std::wstring moving(int position, unsigned axis, bool positive, int speed) {
  // Position and speed are whole percentages; the direction word comes from the string table, so
  // the test does not hard-code it.
  return L"Now: the axis is at " + std::to_wstring(position) + L"%, " +
         std::wstring(stringText(axisDirectionString(axis, positive))) + L" at " +
         std::to_wstring(speed) + L"% of full speed.";
}

TEST(ControllerAxisLiveLine, TellsPositionDirectionAndSpeed) {
  std::vector<ControllerDevice> devices{stick()};
  AxisBinding binding;
  binding.vendorId = 0x06A3;
  binding.productId = 0x0762;
  binding.axis = 1;
  binding.deadzone = 10;

  // The position is (value + 1) / 2 as a percentage, so 0.05 gives 52.5, shown as 53.
  devices[0].axisValue[1] = 0.05;  // inside the deadzone
  EXPECT_EQ(L"Now: the axis is at 53%, which does nothing.",
            axisLiveLine(devices, binding, kAxisZoom));

  devices[0].axisValue[1] = 0.55;  // (0.55 - 0.1) / 0.9 = 50%
  EXPECT_EQ(moving(78, kAxisZoom, true, 50), axisLiveLine(devices, binding, kAxisZoom));

  // At -1 the position is 0% and the speed is full; kAxisReverse below flips only the direction,
  // not the position.
  devices[0].axisValue[1] = -1.0;
  EXPECT_EQ(moving(0, kAxisForwardBack, false, 100),
            axisLiveLine(devices, binding, kAxisForwardBack));

  binding.flags = kAxisReverse;
  EXPECT_EQ(moving(0, kAxisForwardBack, true, 100),
            axisLiveLine(devices, binding, kAxisForwardBack));
}

// An axis that the connected device lacks is reported the same way as a missing device.
TEST(ControllerAxisLiveLine, SaysWhenTheControllerOrItsAxisIsMissing) {
  std::vector<ControllerDevice> devices{stick()};
  AxisBinding binding;
  binding.vendorId = 0x06A3;
  binding.productId = 0x0762;
  binding.axis = 4;  // not on this stick
  EXPECT_EQ(L"Now: the controller is not connected.", axisLiveLine(devices, binding, kAxisRoll));
  binding.axis = 0;
  binding.instance = 1;  // no second stick
  EXPECT_EQ(L"Now: the controller is not connected.", axisLiveLine(devices, binding, kAxisRoll));
}

}  // namespace
}  // namespace zelto::input

namespace zelto::input {
namespace {

TEST(ControllerNames, TwoSticksOfOneModelAreNumbered) {
  std::vector<ControllerDevice> devices{stick(), stick(1)};
  // Both names are equal; controllerName adds the instance plus one as a suffix, while productName
  // keeps the bare name.
  devices[0].name = devices[1].name = L"Saitek X52";
  const std::vector<ControllerName> names = controllerNamesOf(devices);
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ(L"Saitek X52", names[1].productName);
  EXPECT_EQ(L"Saitek X52 #2", controllerName(0x06A3, 0x0762, 1, names));
}

}  // namespace
}  // namespace zelto::input
