/*
 * Keeps the key, button and axis bindings and the live state of each key. press and release track
 * which keys are down and which commands each one holds, and motionWord and matchedModifiers read
 * that state. The edit methods bounds-check their command or axis and index, and return false or
 * do nothing when out of range.
 */
#include "input/binding_table.h"

namespace zelto::input {

namespace {

template <typename List>
bool eraseAt(List& list, std::size_t index) {
  // Out of range leaves the list as it was.
  if (index >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

}  // namespace

bool BindingTable::changeAxisSettings(unsigned axis, std::size_t index, std::uint8_t deadzone,
                                      std::uint8_t highZone, std::uint8_t flags) {
  if (axis >= kAxisCount || index >= lists_.axes[axis].size()) return false;
  // A copy is changed and checked first, so an invalid combination leaves the stored binding
  // untouched.
  AxisBinding changed = lists_.axes[axis][index];
  changed.deadzone = deadzone;
  changed.highZone = highZone;
  changed.flags = flags;
  if (!isValidAxisBinding(changed)) return false;
  lists_.axes[axis][index] = changed;
  return true;
}

bool BindingTable::removeKey(unsigned command, std::size_t index) {
  return command < kCommandCount && eraseAt(lists_.keys[command], index);
}

bool BindingTable::removeButton(unsigned command, std::size_t index) {
  return command < kCommandCount && eraseAt(lists_.buttons[command], index);
}

bool BindingTable::removeAxis(unsigned axis, std::size_t index) {
  return axis < kAxisCount && eraseAt(lists_.axes[axis], index);
}

void BindingTable::clearCommand(unsigned command) {
  if (command >= kCommandCount) return;
  // Only keys and buttons are cleared; axis lists are cleared through clearAxis.
  lists_.keys[command].clear();
  lists_.buttons[command].clear();
}

void BindingTable::clearAxis(unsigned axis) {
  if (axis < kAxisCount) lists_.axes[axis].clear();
}

TriggerResult BindingTable::resolve(std::uint16_t key, std::uint16_t modifiers,
                                    std::uint32_t mode) const {
  TriggerResult result;
  const CommandSplit split = splitCommands(lists_.commandsOfKey({key, modifiers}), mode);
  result.heldCommands = split.held;
  result.oneShotCommands = split.oneShot;
  // Commands always go through splitCommands with the mode, but viewpoints are looked up only when
  // the mode is not kModeOff.
  if (mode != kModeOff) {
    for (const ViewpointKeyBinding& binding : viewpointKeys_)
      if (binding.key == key && binding.modifiers == modifiers)
        result.viewpoints.push_back(binding.viewpointId);
  }
  result.matched = result.heldCommands || result.oneShotCommands || !result.viewpoints.empty();
  return result;
}

TriggerResult BindingTable::press(std::uint16_t key, std::uint16_t modifiers, std::uint32_t mode) {
  if (key >= kKeyStateCount) return {};
  KeyState& state = keyStates_[key];
  // A press while the key is already down does not resolve again. It returns a fresh result
  // carrying only the first press's matched flag, and heldCommands_ keeps what that first press
  // set.
  if (state.down) {
    TriggerResult repeat;
    repeat.matched = state.matched;
    return repeat;
  }
  TriggerResult result = resolve(key, modifiers, mode);
  // Remembering matched lets release report whether the press was taken by a binding.
  state = {true, result.matched};
  heldCommands_[key] = result.heldCommands;
  return result;
}

bool BindingTable::release(std::uint16_t key) {
  if (key >= kKeyStateCount || !keyStates_[key].down) return false;
  const bool matched = keyStates_[key].matched;
  keyStates_[key] = {};
  // Zeroing the key's held commands drops them from motionWord.
  heldCommands_[key] = 0;
  return matched;
}

std::uint32_t BindingTable::motionWord() const {
  std::uint32_t held = 0;
  for (std::uint32_t commands : heldCommands_) held |= commands;
  return motionWordOf(held);
}

std::uint16_t BindingTable::matchedModifiers() const {
  std::uint16_t modifiers = 0;
  // Only modifier keys whose own press matched a binding count.
  for (std::uint16_t key = kKeyLeftShift; key <= kKeyRightAlt; ++key)
    if (keyStates_[key].down && keyStates_[key].matched) modifiers |= modifierBitOfKey(key);
  return modifiers;
}

}  // namespace zelto::input
