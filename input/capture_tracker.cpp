/*
 * Implements the capture state machine tabled in the header: modifier keys are tracked as held in
 * six flags, and the last one pressed is remembered so its release can become a binding.
 */
#include "input/capture_tracker.h"

namespace zelto::input {

namespace {

bool isModifierKey(std::uint16_t key) { return modifierBitOfKey(key) != 0; }

std::optional<KeyBinding> validOrNothing(std::uint16_t key, std::uint16_t modifiers) {
  // Only the three modifier bits are kept before the validity check.
  const KeyBinding binding{key, static_cast<std::uint16_t>(modifiers & (kModifierLimit - 1))};
  if (!isValidKeyBinding(binding)) return std::nullopt;
  return binding;
}

}  // namespace

std::uint16_t CaptureTracker::heldModifierBits() const {
  std::uint16_t bits = 0;
  for (std::uint16_t i = 0; i < 6; ++i)
    if (held_[i]) bits |= modifierBitOfKey(kKeyLeftShift + i);
  return bits;
}

std::optional<KeyBinding> CaptureTracker::press(std::uint16_t key, std::uint16_t modifiers) {
  if (isModifierKey(key)) {
    bool& held = held_[key - kKeyLeftShift];
    if (!held) {
      held = true;
      lastModifier_ = key;
    }
    return std::nullopt;
  }
  // Any other key cancels the pending modifier, so releasing that modifier later yields nothing.
  lastModifier_ = 0;
  return validOrNothing(key, heldModifierBits() | modifiers);
}

std::optional<KeyBinding> CaptureTracker::release(std::uint16_t key, std::uint16_t modifiers) {
  if (!isModifierKey(key)) return std::nullopt;
  held_[key - kKeyLeftShift] = false;
  if (lastModifier_ != key) return std::nullopt;
  lastModifier_ = 0;
  // The released key's own bit is removed because validity refuses it; Left Ctrl released while
  // Shift is held gives (162, Shift).
  const std::uint16_t others = (heldModifierBits() | modifiers) & ~modifierBitOfKey(key);
  return validOrNothing(key, others);
}

}  // namespace zelto::input
