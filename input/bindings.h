// Binding records: what a key, mouse button, controller button or controller axis is bound to.
//
// Key codes (16 bits): 3..254 a Windows virtual key (4 middle mouse button, 5 and 6 the side
// buttons), 269 the keypad's Enter, 384/385 the wheel turned up/down. 160..165 are the left and
// right Shift, Ctrl and Alt keys. A modifier key's own bit is never part of its own binding.
// The records have the same field widths as in keys.bind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/commands.h"

namespace zelto::input {

// Modifier set: 3 bits.
inline constexpr std::uint16_t kModShift = 1;
inline constexpr std::uint16_t kModCtrl = 2;
inline constexpr std::uint16_t kModAlt = 4;
inline constexpr std::uint16_t kModifierLimit = 8;  // modifier sets are 0..7

// Key codes with a meaning of their own.
inline constexpr std::uint16_t kKeyMiddleButton = 4;
inline constexpr std::uint16_t kKeySideButton1 = 5;  // "Mouse button 4"
inline constexpr std::uint16_t kKeySideButton2 = 6;  // "Mouse button 5"
inline constexpr std::uint16_t kKeyLeftShift = 160;
inline constexpr std::uint16_t kKeyRightShift = 161;
inline constexpr std::uint16_t kKeyLeftCtrl = 162;
inline constexpr std::uint16_t kKeyRightCtrl = 163;
inline constexpr std::uint16_t kKeyLeftAlt = 164;
inline constexpr std::uint16_t kKeyRightAlt = 165;
inline constexpr std::uint16_t kKeyKeypadEnter = 269;
inline constexpr std::uint16_t kKeyWheelUp = 384;
inline constexpr std::uint16_t kKeyWheelDown = 385;
inline constexpr unsigned kKeyStateCount = 512;  // key codes tracked by press and release

// The modifier bit a modifier key stands for, 0 for any other key.
inline constexpr std::uint16_t modifierBitOfKey(std::uint16_t key) {
  switch (key) {
    case kKeyLeftShift: case kKeyRightShift: return kModShift;
    case kKeyLeftCtrl: case kKeyRightCtrl: return kModCtrl;
    case kKeyLeftAlt: case kKeyRightAlt: return kModAlt;
    default: return 0;
  }
}

// The key code of a keyboard event (virtual key, extended flag): keypad Enter becomes 269, the
// keypad's navigation keys without the extended flag become its digits, Shift/Ctrl/Alt become
// their left or right keys; 0 when it is no key.
std::uint16_t canonicalKeyCode(std::uint32_t virtualKey, bool extended);

inline constexpr bool isWheelKey(std::uint16_t key) {
  return key == kKeyWheelUp || key == kKeyWheelDown;
}

struct KeyBinding {
  std::uint16_t key = 0;
  std::uint16_t modifiers = 0;
  friend bool operator==(const KeyBinding&, const KeyBinding&) = default;
};

// vendorId = productId = 0 is the XInput pad. button 0..127 is a button, 128..143 a hat
// direction: hat (button - 128) / 4, direction (button - 128) % 4 (0 up, 1 right, 2 down, 3 left).
struct ButtonBinding {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t instance = 0;  // tells apart controllers of the same vendor and product
  std::uint16_t button = 0;
  std::uint16_t modifiers = 0;
  friend bool operator==(const ButtonBinding&, const ButtonBinding&) = default;
};

inline constexpr std::uint16_t kHatButtonBase = 128;
inline constexpr std::uint16_t kButtonLimit = 144;  // buttons and hat directions are 0..143
inline constexpr bool isHatButton(std::uint16_t button) {
  return button >= kHatButtonBase && button < kButtonLimit;
}
inline constexpr unsigned hatOf(std::uint16_t button) { return (button - kHatButtonBase) / 4u; }
inline constexpr unsigned hatDirectionOf(std::uint16_t button) {
  return (button - kHatButtonBase) % 4u;
}

// Axis flags.
inline constexpr std::uint8_t kAxisSlider = 1;
inline constexpr std::uint8_t kAxisReverse = 2;
inline constexpr std::uint8_t kAxisIdlesLow = 4;  // a slider that rests at its low end
inline constexpr std::uint8_t kAxisFlagLimit = 8;
inline constexpr std::uint8_t kMaxZonePercent = 45;
inline constexpr std::uint16_t kDeviceAxisLimit = 8;  // device axes 0..7

// axis: DirectInput 0 X, 1 Y, 2 Z, 3 X rotation, 4 Y rotation, 5 Z rotation, 6/7 sliders;
// XInput 0/1 left stick X/Y, 2 left trigger, 3/4 right stick X/Y, 5 right trigger.
struct AxisBinding {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t instance = 0;
  std::uint16_t axis = 0;
  std::uint16_t modifiers = 0;
  std::uint8_t deadzone = 0;  // percent, 0..45
  std::uint8_t highZone = 0;  // percent, 0..45
  std::uint8_t flags = 0;     // kAxisSlider | kAxisReverse | kAxisIdlesLow
  friend bool operator==(const AxisBinding&, const AxisBinding&) = default;
};

// Two axis bindings read the same device axis under the same modifiers.
inline constexpr bool sameAxisSource(const AxisBinding& a, const AxisBinding& b) {
  return a.vendorId == b.vendorId && a.productId == b.productId && a.instance == b.instance &&
         a.axis == b.axis && a.modifiers == b.modifiers;
}

struct ViewpointKeyBinding {
  std::uint16_t key = 0;
  std::uint16_t modifiers = 0;
  std::uint32_t viewpointId = 0;
  friend bool operator==(const ViewpointKeyBinding&, const ViewpointKeyBinding&) = default;
};

bool isValidKeyBinding(const KeyBinding& binding);
bool isValidButtonBinding(const ButtonBinding& binding);
bool isValidAxisBinding(const AxisBinding& binding);
// The wheel cannot be held: it may zoom and do one-shot commands, nothing else.
bool wheelMayDo(unsigned command);

// Shapes a raw axis value (clamped to [-1, 1]) by the binding's deadzone, high zone and flags.
// A centred axis gives 0 around its centre; a slider gives 0 at its rest end and -1 at the far
// end (+1 reversed).
double shapeAxisValue(const AxisBinding& binding, double raw);

// Every binding list of every command and axis: what keys.bind stores and what the controller
// thread's snapshot copies.
struct BindingLists {
  std::array<std::vector<KeyBinding>, kCommandCount> keys;
  std::array<std::vector<ButtonBinding>, kCommandCount> buttons;
  std::array<std::vector<AxisBinding>, kAxisCount> axes;

  friend bool operator==(const BindingLists&, const BindingLists&) = default;

  static BindingLists defaults();

  // The adding rules: refused (false) when invalid or already present.
  bool addKey(unsigned command, const KeyBinding& binding);
  bool addButton(unsigned command, const ButtonBinding& binding);
  bool addAxis(unsigned axis, const AxisBinding& binding);

  // Command masks of the commands holding exactly this trigger.
  std::uint32_t commandsOfKey(const KeyBinding& binding) const;
  std::uint32_t commandsOfButton(const ButtonBinding& binding) const;
  // Mask (bit number axis id) of the axes holding a binding of the same device axis and modifiers.
  std::uint32_t axesOf(const AxisBinding& binding) const;
};

// What one trigger fires after the resolution mode's filter.
struct TriggerResult {
  bool matched = false;
  std::uint32_t oneShotCommands = 0;  // command mask
  std::uint32_t heldCommands = 0;     // command mask
  std::vector<std::uint32_t> viewpoints;  // in the order of the viewpoint binding list
};

}  // namespace zelto::input
