// The key bindings page's controller parts, over the published device list: capturing a
// button or an axis for a binding, and the axis settings dialog's live line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "input/controller_device.h"
#include "input/display_names.h"

namespace zelto::input {

// Waits for a button or hat direction that goes down after the capture began. Buttons held
// when it began count once they have been released and pressed again.
class ButtonCapture {
 public:
  void begin(std::span<const ControllerDevice> devices);
  // One refresh while the dialog is the foreground window; `modifiers` are Shift, Ctrl and Alt
  // held now (swallowed ones included).
  std::optional<ButtonBinding> refresh(std::span<const ControllerDevice> devices,
                                       std::uint16_t modifiers);

 private:
  struct HeldButton {
    std::uint16_t vendorId, productId, instance, button;
  };
  bool wasHeld(const ControllerDevice& device, unsigned button) const;
  std::vector<HeldButton> heldAtBegin_;
};

// Waits for an axis moved more than halfway (0.5) from where it rested when the capture began
// (or when its device connected, for a device that came later).
class AxisCapture {
 public:
  static constexpr double kMoveThreshold = 0.5;
  static constexpr std::uint8_t kCapturedDeadzone = 10;

  void begin(std::span<const ControllerDevice> devices);
  std::optional<AxisBinding> refresh(std::span<const ControllerDevice> devices,
                                     std::uint16_t modifiers);

 private:
  struct Rest {
    std::uint16_t vendorId, productId, instance;
    std::array<double, kDeviceAxisLimit> value;
  };
  const Rest& restOf(const ControllerDevice& device);
  std::vector<Rest> rests_;
};

// The published devices as the display names need them; the names view `devices`' texts.
std::vector<ControllerName> controllerNamesOf(std::span<const ControllerDevice> devices);

// The axis settings dialog's live line for binding `binding` of axis `axisId`: where the
// device axis is and what the settings make of it, or that the controller is not connected.
std::wstring axisLiveLine(std::span<const ControllerDevice> devices, const AxisBinding& binding,
                          unsigned axisId);

}  // namespace zelto::input
