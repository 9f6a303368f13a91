// Turns the key presses and releases seen while the key bindings dialog waits into one trigger.
//
// A modifier key alone is bound on its release, if nothing else was pressed in between; any
// other key is bound on its press, with the modifiers held.
//
//   event                          | condition                          | effect                          | yields
//   -------------------------------+------------------------------------+---------------------------------+---------------------------
//   press of a modifier key        | already held                       | -                               | nothing
//   press of a modifier key        | not held                           | hold it; last modifier = it     | nothing
//   press of another key           | -                                  | last modifier = none            | (key, held | given), if valid
//   release of a modifier key      | it is the last modifier pressed    | unhold it; last modifier = none | (key, other held | given), if valid
//   release of a modifier key      | otherwise                          | unhold it                       | nothing
//   release of another key         | -                                  | -                               | nothing
#pragma once

#include <cstdint>
#include <optional>

#include "input/bindings.h"

namespace zelto::input {

class CaptureTracker {
 public:
  void clear() { *this = CaptureTracker(); }

  // `modifiers`: the Shift, Ctrl and Alt bits the system reports at the event.
  std::optional<KeyBinding> press(std::uint16_t key, std::uint16_t modifiers);
  std::optional<KeyBinding> release(std::uint16_t key, std::uint16_t modifiers);

 private:
  std::uint16_t heldModifierBits() const;

  bool held_[6] = {};               // modifier keys 160..165 held
  std::uint16_t lastModifier_ = 0;  // 0: none
};

}  // namespace zelto::input
