// Turns the connected controllers' buttons, hats and axes into commands, exactly as keys are
// turned into commands: a new press fires its one-shot commands and viewpoints once, and its
// held commands last until the button is released or its device goes away. The modifiers
// count only at the moment of the press.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "input/controller_bindings.h"
#include "input/controller_device.h"

namespace zelto::input {

// A one-shot command or a viewpoint selection for the main window.
struct ControllerMessage {
  enum Kind : std::uint8_t { kCommand, kViewpoint };
  Kind kind = kCommand;
  std::uint32_t value = 0;  // command id or viewpoint id
  friend bool operator==(const ControllerMessage&, const ControllerMessage&) = default;
};

// A button or hat direction held since its press, with the held commands it fired.
struct PressedButton {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t instance = 0;
  std::uint16_t button = 0;
  std::uint32_t heldCommands = 0;  // command mask
};

class ControllerEvaluator {
 public:
  // One evaluation over the devices connected now. `modifiers` is the modifier set held now,
  // `mode` the resolution mode. Appends the messages of the new presses (per press: one-shot
  // commands in increasing id, then its viewpoints) to `messages`.
  ControllerState evaluate(std::span<const ControllerDevice> devices,
                           const ControllerBindings& bindings, std::uint16_t modifiers,
                           std::uint32_t mode, std::vector<ControllerMessage>& messages);

  // Forgets every pressed button (their commands stop).
  void reset() { pressed_.clear(); }

  const std::vector<PressedButton>& pressed() const { return pressed_; }

 private:
  void keepHeldPresses(std::span<const ControllerDevice> devices);
  void takeNewPresses(const ControllerDevice& device, const ControllerBindings& bindings,
                      std::uint16_t modifiers, std::uint32_t mode,
                      std::vector<ControllerMessage>& messages);
  bool isPressed(const ControllerDevice& device, unsigned button) const;

  std::vector<PressedButton> pressed_;
};

// The sum of an axis's bindings whose modifiers equal `modifiers` exactly and whose device is
// connected with that axis present, each shaped by its binding, clamped to [-1, 1].
double evaluateAxis(std::span<const ControllerDevice> devices,
                    const std::vector<AxisBinding>& bindings, std::uint16_t modifiers);

// The connected device with this identity, or nullptr.
const ControllerDevice* findDevice(std::span<const ControllerDevice> devices,
                                   std::uint16_t vendorId, std::uint16_t productId,
                                   std::uint16_t instance);

}  // namespace zelto::input
