// Game controllers as the controller thread sees them: one plain record per connected device,
// filled from an XInput or DirectInput reading, and the state published to the camera.
//
// Triggers of a device are numbered as ButtonBinding numbers them: buttons 0..127, then hat h
// direction d at 128 + 4h + d (d: 0 up, 1 right, 2 down, 3 left). Device axes are
// 0 X, 1 Y, 2 Z, 3 X rotation, 4 Y rotation, 5 Z rotation, 6 Slider 1, 7 Slider 2
// (XInput: left stick X, left stick Y, left trigger, right stick X, right stick Y, right
// trigger), each a fraction in [-1, 1].
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "input/bindings.h"
#include "input/commands.h"

namespace zelto::input {

inline constexpr unsigned kMaxControllerButtons = 128;
inline constexpr unsigned kMaxControllerHats = 4;
inline constexpr unsigned kXInputUserCount = 4;

struct ControllerDevice {
  // Identity, as ButtonBinding and AxisBinding hold it. XInput pads: vendor 0, product 0,
  // instance = user index.
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t instance = 0;
  std::wstring name;  // DirectInput's product name; empty for XInput pads
  std::uint16_t buttonCount = 0;  // at most 128
  std::uint16_t hatCount = 0;     // at most 4
  std::array<bool, kDeviceAxisLimit> axisPresent{};
  std::array<double, kDeviceAxisLimit> axisValue{};  // 0 for an absent axis
  std::array<bool, kButtonLimit> down{};

  bool isXInputPad() const { return vendorId == 0 && productId == 0; }
  bool sameIdentity(std::uint16_t vendor, std::uint16_t product, std::uint16_t inst) const {
    return vendorId == vendor && productId == product && instance == inst;
  }
};

// What the controllers drive, published to the camera thread.
struct ControllerState {
  std::uint32_t motion = 0;                // motion word of the held commands
  std::array<double, kAxisCount> axis{};  // by axis id, each in [-1, 1]
  friend bool operator==(const ControllerState&, const ControllerState&) = default;
};

// A hat value in hundredths of a degree clockwise from up; 0xFFFF in the low word is centred.
// Each direction covers 13500 hundredths around its own angle, so a diagonal holds both
// neighbours.
bool hatHoldsDirection(std::uint32_t hatValue, unsigned direction);

// One XInput pad reading: the fields of the pad's gamepad record.
struct XInputPadReading {
  std::uint16_t buttons = 0;
  std::uint8_t leftTrigger = 0;
  std::uint8_t rightTrigger = 0;
  std::int16_t thumbLX = 0;
  std::int16_t thumbLY = 0;
  std::int16_t thumbRX = 0;
  std::int16_t thumbRY = 0;
};

// The device record of XInput user `user` holding `reading`. The Y axes are negated so that a
// stick pushed forward reads negative, as on DirectInput devices.
void fillXInputDevice(unsigned user, const XInputPadReading& reading, ControllerDevice& device);

// One DirectInput joystick reading: the parts of the extended joystick state used here, axes in
// the range -10000..10000 set on the device.
struct JoystickReading {
  std::array<std::int32_t, kDeviceAxisLimit> axisRaw{};  // lX, lY, lZ, lRx, lRy, lRz, sliders
  std::array<std::uint32_t, kMaxControllerHats> hats{};
  std::array<std::uint8_t, kMaxControllerButtons> buttons{};  // down when 0x80 is set
};

// Fills `down` and `axisValue` of a DirectInput device whose identity, counts and present axes
// are set already.
void applyJoystickReading(const JoystickReading& reading, ControllerDevice& device);

}  // namespace zelto::input
