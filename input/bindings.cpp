/*
 * Implements the binding rules: turning a keyboard event into a key code, the validity check for
 * each binding kind, the axis shaping curve, the default key lists, and the adding and lookup
 * methods of BindingLists. Each add method checks validity first, then (for keys only) the wheel
 * rule, then refuses duplicates, so a list never holds the same binding twice. The three lookups
 * share one helper that builds a mask with bit i for each list i holding a match.
 */
#include "input/bindings.h"

#include <algorithm>
#include <cmath>

namespace zelto::input {

std::uint16_t canonicalKeyCode(std::uint32_t virtualKey, bool extended) {
  constexpr std::uint32_t kEnter = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12;
  // With the extended flag, Enter is the keypad's own Enter; a plain Enter goes on to the final
  // return and stays 0x0D.
  if (virtualKey == kEnter && extended) return kKeyKeypadEnter;
  // With the extended flag set, these navigation codes skip the remapping and keep their own
  // value.
  if (!extended) {
    switch (virtualKey) {
      case 0x2D: return 0x60;  // Insert -> keypad 0
      case 0x23: return 0x61;  // End
      case 0x28: return 0x62;  // Down
      case 0x22: return 0x63;  // Page Down
      case 0x25: return 0x64;  // Left
      case 0x0C: return 0x65;  // Clear -> keypad 5
      case 0x27: return 0x66;  // Right
      case 0x24: return 0x67;  // Home
      case 0x26: return 0x68;  // Up
      case 0x21: return 0x69;  // Page Up
      case 0x2E: return 0x6E;  // Delete -> keypad decimal point
      default: break;
    }
  }
  // Shift is mapped to the left Shift code whatever the extended flag says.
  if (virtualKey == kShift) return kKeyLeftShift;
  if (virtualKey == kControl) return extended ? kKeyRightCtrl : kKeyLeftCtrl;
  if (virtualKey == kMenu) return extended ? kKeyRightAlt : kKeyLeftAlt;
  // Any other code passes through unchanged; 255 and above yield 0, the no-key result.
  return virtualKey < 255 ? static_cast<std::uint16_t>(virtualKey) : 0;
}

bool isValidKeyBinding(const KeyBinding& binding) {
  const std::uint16_t key = binding.key;
  // Codes 0..2, 255 and everything above 254 are refused except 269 and the two wheel codes.
  const bool keyOk = (key >= 3 && key <= 254) || key == kKeyKeypadEnter || isWheelKey(key);
  // A non-modifier key has bit 0 here, so only the range checks apply to it; Left Ctrl (162) with
  // Ctrl (2) is refused, Left Ctrl with Shift (1) passes.
  return keyOk && binding.modifiers < kModifierLimit && !(binding.modifiers & modifierBitOfKey(key));
}

bool isValidButtonBinding(const ButtonBinding& binding) {
  return binding.button < kButtonLimit && binding.modifiers < kModifierLimit;
}

bool isValidAxisBinding(const AxisBinding& binding) {
  return binding.axis < kDeviceAxisLimit && binding.modifiers < kModifierLimit &&
         binding.deadzone <= kMaxZonePercent && binding.highZone <= kMaxZonePercent &&
         binding.flags < kAxisFlagLimit;
}

bool wheelMayDo(unsigned command) {
  // A held command passes only if it is a zoom; kMoveForward is refused, while kNextCamera (no
  // motion bit) passes.
  return command < kCommandCount &&
         (!isHeldCommand(command) || command == kZoomIn || command == kZoomOut);
}

double shapeAxisValue(const AxisBinding& binding, double raw) {
  // NaN counts as a centred axis and out-of-range input is clamped before shaping.
  const double v = std::isnan(raw) ? 0.0 : std::clamp(raw, -1.0, 1.0);
  const double dz = binding.deadzone / 100.0;
  const double hz = binding.highZone / 100.0;
  const auto shape = [dz, hz](double x) {
    if (x <= dz) return 0.0;
    if (x >= 1.0 - hz) return 1.0;
    // Linear between the zones; with deadzone 10 and high zone 20, x = 0.5 gives 0.4 / 0.7 ≈
    // 0.571. Both zones are at most 45 in a valid binding, so the divisor is at least 0.1.
    return (x - dz) / (1.0 - hz - dz);
  };
  double out;
  if (binding.flags & kAxisSlider) {
    const double rest = (binding.flags & kAxisIdlesLow) ? -1.0 : 1.0;
    // A slider's distance from its rest end, halved, spans 0..1 over the full travel; resting high
    // (rest 1) at v = -1 gives 1 and so -1, and v = 0 with no zones gives -0.5.
    out = -shape(std::fabs(v - rest) / 2.0);
  } else {
    // A centred axis shapes its magnitude and keeps its sign, so both halves behave alike.
    out = v < 0 ? -shape(-v) : shape(v);
  }
  // Reversal is applied last, after the slider or centred shaping.
  return (binding.flags & kAxisReverse) ? -out : out;
}

BindingLists BindingLists::defaults() {
  constexpr std::uint16_t kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27;
  // Commands not listed below start with no keys, and no buttons or axes are bound at all.
  BindingLists lists;
  lists.keys[kMoveForward] = {{kUp, 0}};
  lists.keys[kMoveBackward] = {{kDown, 0}};
  lists.keys[kMoveLeft] = {{kLeft, 0}};
  lists.keys[kMoveRight] = {{kRight, 0}};
  lists.keys[kMoveUp] = {{0x21, 0}};
  lists.keys[kMoveDown] = {{0x22, 0}};
  lists.keys[kRollLeft] = {{kLeft, kModCtrl}};
  lists.keys[kRollRight] = {{kRight, kModCtrl}};
  // Zoom in and out each get two default keys.
  lists.keys[kZoomIn] = {{0xBB, 0}, {0x6B, 0}};
  lists.keys[kZoomOut] = {{0xBD, 0}, {0x6D, 0}};
  lists.keys[kPanUp] = {{kUp, kModShift}};
  lists.keys[kPanDown] = {{kDown, kModShift}};
  lists.keys[kPanLeft] = {{kLeft, kModShift}};
  lists.keys[kPanRight] = {{kRight, kModShift}};
  lists.keys[kMouseLook] = {{kKeyMiddleButton, 0}};
  return lists;
}

bool BindingLists::addKey(unsigned command, const KeyBinding& binding) {
  if (command >= kCommandCount || !isValidKeyBinding(binding)) return false;
  if (isWheelKey(binding.key) && !wheelMayDo(command)) return false;
  auto& list = keys[command];
  // Duplicates compare key and modifiers together; the same key under other modifiers is accepted.
  if (std::find(list.begin(), list.end(), binding) != list.end()) return false;
  list.push_back(binding);
  return true;
}

bool BindingLists::addButton(unsigned command, const ButtonBinding& binding) {
  if (command >= kCommandCount || !isValidButtonBinding(binding)) return false;
  auto& list = buttons[command];
  if (std::find(list.begin(), list.end(), binding) != list.end()) return false;
  list.push_back(binding);
  return true;
}

bool BindingLists::addAxis(unsigned axis, const AxisBinding& binding) {
  if (axis >= kAxisCount || !isValidAxisBinding(binding)) return false;
  auto& list = axes[axis];
  // Only device, axis and modifiers count, so a second binding of one device axis with other zones
  // or flags is refused.
  const auto same = [&binding](const AxisBinding& b) { return sameAxisSource(b, binding); };
  if (std::any_of(list.begin(), list.end(), same)) return false;
  list.push_back(binding);
  return true;
}

namespace {

// Mask with bit i set for every list i that holds an element satisfying `holds`.
template <typename Lists, typename Pred>
std::uint32_t maskOfLists(const Lists& lists, Pred holds) {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < lists.size(); ++i)
    if (std::any_of(lists[i].begin(), lists[i].end(), holds)) mask |= commandBit(i);
  return mask;
}

}  // namespace

std::uint32_t BindingLists::commandsOfKey(const KeyBinding& binding) const {
  // With the defaults, Left with Ctrl yields only the bit of kRollLeft, while Left alone yields
  // kMoveLeft's.
  return maskOfLists(keys, [&binding](const KeyBinding& b) { return b == binding; });
}

std::uint32_t BindingLists::commandsOfButton(const ButtonBinding& binding) const {
  return maskOfLists(buttons, [&binding](const ButtonBinding& b) { return b == binding; });
}

std::uint32_t BindingLists::axesOf(const AxisBinding& binding) const {
  return maskOfLists(axes, [&binding](const AxisBinding& b) { return sameAxisSource(b, binding); });
}

}  // namespace zelto::input
