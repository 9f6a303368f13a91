/*
 * Tests how raw controller readings become a ControllerDevice record: a hat angle read as four
 * direction buttons, an XInput pad reading mapped to buttons, a d-pad hat and six axes, and a
 * joystick reading cut down to the device's own buttons, hats and axes. Hat directions use buttons
 * 128 to 131 in the order up, right, down, left.
 */
#include <gtest/gtest.h>

#include "input/controller_device.h"

namespace zelto::input {
namespace {

struct HatCase {
  std::uint32_t value;
  bool up, right, down, left;
};

// Angles are in hundredths of a degree. A direction holds while the angle is within 6750 of it,
// inclusive, measured the short way round, so 29250 is 36000 - 29250 = 6750 from up and still
// holds up. 0xFFFF and 0xFFFFFFFF mean centred, and values past a full turn wrap.
TEST(ControllerHat, DirectionsOverlapByTheirHalfWidth) {
  const HatCase cases[] = {
      {0xFFFF, false, false, false, false},      // centred
      {0xFFFFFFFF, false, false, false, false},  // centred, as some drivers report it
      {0, true, false, false, false},
      {4500, true, true, false, false},  // a diagonal holds both neighbours
      {6750, true, true, false, false},  // 6750 from up, 2250 from right
      {6751, false, true, false, false},
      {9000, false, true, false, false},
      {18000, false, false, true, false},
      {27000, false, false, false, true},
      {29250, true, false, false, true},  // 6750 from up the short way round
      {29249, false, false, false, true},
      {31500, true, false, false, true},
      {35999, true, false, false, false},
      {36000, true, false, false, false},  // a full turn is up again
      {40500, true, true, false, false},   // beyond a turn: taken modulo 36000
  };
  for (const HatCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.up, hatHoldsDirection(c.value, 0));
    EXPECT_EQ(c.right, hatHoldsDirection(c.value, 1));
    EXPECT_EQ(c.down, hatHoldsDirection(c.value, 2));
    EXPECT_EQ(c.left, hatHoldsDirection(c.value, 3));
  }
}

TEST(ControllerXInput, ButtonsDpadAndAxesMapToTheDeviceRecord) {
  XInputPadReading pad;
  // A, Menu and right-stick click become buttons 0, 7 and 9, and the up and right d-pad bits
  // become hat buttons 128 and 129.
  pad.buttons = 0x1000 | 0x0010 | 0x0080 | 0x0001 | 0x0008;  // A, Menu, right stick, up+right
  pad.leftTrigger = 255;
  pad.rightTrigger = 51;
  pad.thumbLX = -32768;  // one past -32767: clamped
  pad.thumbLY = 32767;   // forward reads negative
  pad.thumbRX = 16384;
  pad.thumbRY = -32768;
  ControllerDevice device;
  device.name = L"stale";
  device.down[50] = true;
  // Filling replaces the old record: the stale name and button 50 are cleared.
  fillXInputDevice(2, pad, device);

  EXPECT_TRUE(device.isXInputPad());
  EXPECT_EQ(2, device.instance);
  EXPECT_TRUE(device.name.empty());
  EXPECT_EQ(10, device.buttonCount);
  EXPECT_EQ(1, device.hatCount);
  std::array<bool, kButtonLimit> down{};
  down[0] = down[7] = down[9] = true;  // A, Menu (Start), right stick click
  down[128] = down[129] = true;        // d-pad up and right
  EXPECT_EQ(down, device.down);
  const std::array<bool, kDeviceAxisLimit> present{true, true, true, true, true, true, false, false};
  EXPECT_EQ(present, device.axisPresent);
  // Thumb values are divided by 32767 and clamped, with the Y axes negated, so -32768 on the right
  // Y gives +1. Triggers are divided by 255, so 51 gives 0.2. Device axes 0 to 5 are left X, left
  // Y, left trigger, right X, right Y and right trigger.
  EXPECT_DOUBLE_EQ(-1.0, device.axisValue[0]);
  EXPECT_DOUBLE_EQ(-1.0, device.axisValue[1]);
  EXPECT_DOUBLE_EQ(1.0, device.axisValue[2]);
  EXPECT_DOUBLE_EQ(16384 / 32767.0, device.axisValue[3]);
  EXPECT_DOUBLE_EQ(1.0, device.axisValue[4]);
  EXPECT_DOUBLE_EQ(0.2, device.axisValue[5]);
}

TEST(ControllerXInput, EveryButtonBitHasItsOwnButton) {
  const std::uint16_t bits[] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100, 0x0200, 0x0020,
                                0x0010, 0x0040, 0x0080, 0x0001, 0x0008, 0x0002, 0x0004};
  const unsigned buttons[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 128, 129, 130, 131};
  // Each bit alone must set exactly its own button and no other.
  for (std::size_t i = 0; i < std::size(bits); ++i) {
    XInputPadReading pad;
    pad.buttons = bits[i];
    ControllerDevice device;
    fillXInputDevice(0, pad, device);
    for (unsigned b = 0; b < kButtonLimit; ++b)
      EXPECT_EQ(b == buttons[i], device.down[b]) << "bit " << bits[i] << " button " << b;
  }
}

// A joystick button counts as down only when its 0x80 bit is set, and only the first buttonCount
// buttons and the first hatCount hats are read. Axis values are the raw value divided by 10000 and
// clamped, so 25000 gives 1 and 2500 gives 0.25, and absent axes read 0 whatever their raw value.
TEST(ControllerJoystick, CountsLimitButtonsAndHatsAndAbsentAxesReadZero) {
  ControllerDevice device;
  device.vendorId = 0x046D;
  device.buttonCount = 3;
  device.hatCount = 1;
  device.axisPresent = {true, true, false, false, false, false, true, false};
  JoystickReading reading;
  reading.buttons[0] = 0x80;
  reading.buttons[1] = 0x7F;  // only the high bit counts
  reading.buttons[2] = 0xFF;
  reading.buttons[3] = 0x80;  // beyond the device's buttons
  reading.hats = {18000, 0, 0, 0};  // hat 1 is beyond the device's hats
  reading.axisRaw = {-10000, 25000, 5000, 0, 0, 0, 2500, 9000};
  applyJoystickReading(reading, device);

  std::array<bool, kButtonLimit> down{};
  down[0] = down[2] = true;
  down[128 + 2] = true;  // hat 0 down
  EXPECT_EQ(down, device.down);
  const std::array<double, kDeviceAxisLimit> values{-1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.0};
  EXPECT_EQ(values, device.axisValue);
}

}  // namespace
}  // namespace zelto::input
