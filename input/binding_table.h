// The table of every binding, and the state of the keys and mouse buttons held down.
//
// The UI thread owns the master table; the hooks own a working copy (same thread, no lock).
// Resolve maps one trigger to what it fires; Press and Release track held triggers so that an
// auto-repeat fires nothing again and the held commands of all keys down make the motion word.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/bindings.h"

namespace zelto::input {

class BindingTable {
 public:
  BindingTable() : lists_(BindingLists::defaults()) {}

  const BindingLists& lists() const { return lists_; }
  void setLists(const BindingLists& lists) { lists_ = lists; }
  const std::vector<ViewpointKeyBinding>& viewpointBindings() const { return viewpointKeys_; }
  void setViewpointBindings(std::vector<ViewpointKeyBinding> bindings) {
    viewpointKeys_ = std::move(bindings);
  }

  // Every key, button and axis list back to the defaults; viewpoints and key states stay.
  void resetToDefaults() { lists_ = BindingLists::defaults(); }

  bool addKey(unsigned command, const KeyBinding& b) { return lists_.addKey(command, b); }
  bool addButton(unsigned command, const ButtonBinding& b) { return lists_.addButton(command, b); }
  bool addAxis(unsigned axis, const AxisBinding& b) { return lists_.addAxis(axis, b); }
  bool changeAxisSettings(unsigned axis, std::size_t index, std::uint8_t deadzone,
                          std::uint8_t highZone, std::uint8_t flags);
  bool removeKey(unsigned command, std::size_t index);
  bool removeButton(unsigned command, std::size_t index);
  bool removeAxis(unsigned axis, std::size_t index);
  void clearCommand(unsigned command);
  void clearAxis(unsigned axis);

  TriggerResult resolve(std::uint16_t key, std::uint16_t modifiers, std::uint32_t mode) const;
  TriggerResult press(std::uint16_t key, std::uint16_t modifiers, std::uint32_t mode);
  // The matched flag the key had when it went down; false when it was not down.
  bool release(std::uint16_t key);
  void releaseAll() {
    keyStates_ = {};
    heldCommands_ = {};
  }

  std::uint32_t motionWord() const;
  // Modifier set of the modifier keys down and matched (swallowed, so unseen by the system).
  std::uint16_t matchedModifiers() const;

 private:
  struct KeyState {
    bool down = false;
    bool matched = false;
  };

  BindingLists lists_;
  std::vector<ViewpointKeyBinding> viewpointKeys_;
  std::array<KeyState, kKeyStateCount> keyStates_{};
  // The held commands of each key, apart so that the motion word is one short scan.
  std::array<std::uint32_t, kKeyStateCount> heldCommands_{};
};

}  // namespace zelto::input
