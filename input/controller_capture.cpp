/*
 * Implements the controller capture and display helpers over the published device list.
 * ButtonCapture and AxisCapture each need begin before refresh: begin records the state at the
 * start (held buttons, or each device's axis rest values), and each refresh returns the first new
 * input as a binding, or nothing. controllerNamesOf and axisLiveLine read the same list for
 * display only.
 */
#include "input/controller_capture.h"

#include <algorithm>
#include <cmath>

#include "input/controller_evaluate.h"
#include "resources/strings.h"

namespace zelto::input {
namespace {

constexpr unsigned kLiveLineString = 3063;        // position, direction, speed
constexpr unsigned kLiveLineIdleString = 3064;    // position only
constexpr unsigned kLiveLineMissingString = 3065;

}  // namespace

// Clearing first drops the previous capture's held buttons.
void ButtonCapture::begin(std::span<const ControllerDevice> devices) {
  heldAtBegin_.clear();
  for (const ControllerDevice& device : devices)
    for (unsigned button = 0; button < kButtonLimit; ++button)
      if (device.down[button])
        heldAtBegin_.push_back({device.vendorId, device.productId, device.instance,
                                static_cast<std::uint16_t>(button)});
}

bool ButtonCapture::wasHeld(const ControllerDevice& device, unsigned button) const {
  return std::any_of(heldAtBegin_.begin(), heldAtBegin_.end(), [&](const HeldButton& held) {
    return held.button == button && device.sameIdentity(held.vendorId, held.productId, held.instance);
  });
}

// Pruning runs before the scan, so a button found up now is forgotten and counts when it next goes
// down.
std::optional<ButtonBinding> ButtonCapture::refresh(std::span<const ControllerDevice> devices,
                                                    std::uint16_t modifiers) {
  // A button held at the start counts again once it is up (or its device is gone).
  std::erase_if(heldAtBegin_, [devices](const HeldButton& held) {
    const ControllerDevice* device =
        findDevice(devices, held.vendorId, held.productId, held.instance);
    return !device || !device->down[held.button];
  });
  // The scan runs device by device, then by button number, so the earliest device's lowest new
  // button wins when several are down.
  for (const ControllerDevice& device : devices)
    for (unsigned button = 0; button < kButtonLimit; ++button)
      if (device.down[button] && !wasHeld(device, button))
        return ButtonBinding{device.vendorId, device.productId, device.instance,
                             static_cast<std::uint16_t>(button),
                             static_cast<std::uint16_t>(modifiers & (kModifierLimit - 1))};
  return std::nullopt;
}

void AxisCapture::begin(std::span<const ControllerDevice> devices) {
  rests_.clear();
  // Called only to record each present device's rest values.
  for (const ControllerDevice& device : devices) restOf(device);
}

// A device first seen here gets its current values as its rest. The returned reference lasts only
// until a later call adds an entry.
const AxisCapture::Rest& AxisCapture::restOf(const ControllerDevice& device) {
  for (const Rest& rest : rests_)
    if (device.sameIdentity(rest.vendorId, rest.productId, rest.instance)) return rest;
  return rests_.emplace_back(
      Rest{device.vendorId, device.productId, device.instance, device.axisValue});
}

std::optional<AxisBinding> AxisCapture::refresh(std::span<const ControllerDevice> devices,
                                                std::uint16_t modifiers) {
  for (const ControllerDevice& device : devices) {
    const Rest& rest = restOf(device);
    for (unsigned axis = 0; axis < kDeviceAxisLimit; ++axis) {
      if (!device.axisPresent[axis]) continue;
      // A stick resting at 0 triggers at 0.6; a trigger resting at -1 triggers at -0.4 (a move of
      // 0.6).
      if (std::fabs(device.axisValue[axis] - rest.value[axis]) <= kMoveThreshold) continue;
      AxisBinding binding;
      binding.vendorId = device.vendorId;
      binding.productId = device.productId;
      binding.instance = device.instance;
      binding.axis = static_cast<std::uint16_t>(axis);
      binding.modifiers = static_cast<std::uint16_t>(modifiers & (kModifierLimit - 1));
      binding.deadzone = kCapturedDeadzone;
      binding.highZone = 0;
      // The rest value decides only this flag: rest -1 gives 4, rest 0 gives 0.
      binding.flags = rest.value[axis] < 0 ? kAxisIdlesLow : 0;
      return binding;
    }
  }
  return std::nullopt;
}

std::vector<ControllerName> controllerNamesOf(std::span<const ControllerDevice> devices) {
  std::vector<ControllerName> names;
  names.reserve(devices.size());
  for (const ControllerDevice& device : devices)
    names.push_back({device.vendorId, device.productId, device.instance, device.name});
  return names;
}

std::wstring axisLiveLine(std::span<const ControllerDevice> devices, const AxisBinding& binding,
                          unsigned axisId) {
  const ControllerDevice* device =
      findDevice(devices, binding.vendorId, binding.productId, binding.instance);
  // The axisId check also keeps axisDirectionName within the seven axes.
  if (!device || binding.axis >= kDeviceAxisLimit || !device->axisPresent[binding.axis] ||
      axisId >= kAxisCount)
    return formatString(kLiveLineMissingString);
  const double raw = std::clamp(device->axisValue[binding.axis], -1.0, 1.0);
  const double shaped = shapeAxisValue(binding, raw);
  // Maps -1..1 to 0..100 rounded; raw 0.3 gives 65.
  const int position = static_cast<int>((raw + 1.0) * 50.0 + 0.5);
  const int speed = static_cast<int>(std::fabs(shaped) * 100.0 + 0.5);
  // A shaped value under 0.005 rounds to speed 0 and shows the position alone, with no direction
  // word.
  if (speed == 0) return formatString(kLiveLineIdleString, position);
  const std::wstring direction = axisDirectionName(axisId, shaped);
  return formatString(kLiveLineString, position, direction.c_str(), speed);
}

}  // namespace zelto::input
