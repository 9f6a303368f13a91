/*
 * Evaluates the connected devices against the controller bindings once per pass. evaluate first
 * drops presses whose button is up or whose device is gone. It then records new presses with their
 * held commands and appends their one-shot commands and viewpoints. Only in kModeAll does it build
 * the motion word from every held press and sum each axis's bindings. pressed_ is the state kept
 * between calls, which is why a button that stays down fires only once.
 */
#include "input/controller_evaluate.h"

#include <algorithm>

namespace zelto::input {

const ControllerDevice* findDevice(std::span<const ControllerDevice> devices,
                                   std::uint16_t vendorId, std::uint16_t productId,
                                   std::uint16_t instance) {
  for (const ControllerDevice& device : devices)
    if (device.sameIdentity(vendorId, productId, instance)) return &device;
  return nullptr;
}

double evaluateAxis(std::span<const ControllerDevice> devices,
                    const std::vector<AxisBinding>& bindings, std::uint16_t modifiers) {
  double sum = 0.0;
  for (const AxisBinding& binding : bindings) {
    // Modifiers must match exactly, so a Shift binding does not apply while Shift and Ctrl are
    // held. Axis numbers past the device arrays are skipped.
    if (binding.modifiers != modifiers || binding.axis >= kDeviceAxisLimit) continue;
    const ControllerDevice* device =
        findDevice(devices, binding.vendorId, binding.productId, binding.instance);
    if (!device || !device->axisPresent[binding.axis]) continue;
    sum += shapeAxisValue(binding, device->axisValue[binding.axis]);
  }
  // For example, two bindings each giving 0.8 sum to 1.6, which is clamped to 1.
  return std::clamp(sum, -1.0, 1.0);
}

ControllerState ControllerEvaluator::evaluate(std::span<const ControllerDevice> devices,
                                              const ControllerBindings& bindings,
                                              std::uint16_t modifiers, std::uint32_t mode,
                                              std::vector<ControllerMessage>& messages) {
  // Releases are dropped first, so a button that was up in one pass and down in a later one counts
  // as a new press.
  keepHeldPresses(devices);
  for (const ControllerDevice& device : devices)
    takeNewPresses(device, bindings, modifiers, mode, messages);

  ControllerState state;
  // In any other mode the state stays zero, but takeNewPresses has already tracked the presses and
  // taken their messages.
  if (mode != kModeAll) return state;
  std::uint32_t held = 0;
  for (const PressedButton& press : pressed_) held |= press.heldCommands;
  state.motion = motionWordOf(held);
  for (unsigned axis = 0; axis < kAxisCount; ++axis)
    state.axis[axis] = evaluateAxis(devices, bindings.lists.axes[axis], modifiers);
  return state;
}

void ControllerEvaluator::keepHeldPresses(std::span<const ControllerDevice> devices) {
  std::erase_if(pressed_, [devices](const PressedButton& press) {
    const ControllerDevice* device =
        findDevice(devices, press.vendorId, press.productId, press.instance);
    // A press whose button number is out of range is dropped too.
    return !device || press.button >= kButtonLimit || !device->down[press.button];
  });
}

bool ControllerEvaluator::isPressed(const ControllerDevice& device, unsigned button) const {
  return std::any_of(pressed_.begin(), pressed_.end(), [&](const PressedButton& press) {
    return press.button == button &&
           device.sameIdentity(press.vendorId, press.productId, press.instance);
  });
}

void ControllerEvaluator::takeNewPresses(const ControllerDevice& device,
                                         const ControllerBindings& bindings,
                                         std::uint16_t modifiers, std::uint32_t mode,
                                         std::vector<ControllerMessage>& messages) {
  for (unsigned button = 0; button < kButtonLimit; ++button) {
    // A button already in pressed_ for this device is skipped, so holding it sends no repeated
    // messages.
    if (!device.down[button] || isPressed(device, button)) continue;
    // The modifiers held at this moment are stored in the trigger. Changing them while the button
    // stays down does not change what it fired.
    const ButtonBinding trigger{device.vendorId, device.productId, device.instance,
                                static_cast<std::uint16_t>(button), modifiers};
    const CommandSplit split = splitCommands(bindings.lists.commandsOfButton(trigger), mode);
    for (unsigned id = 0; id < kCommandCount; ++id)
      if (split.oneShot & commandBit(id)) messages.push_back({ControllerMessage::kCommand, id});
    // Viewpoints are not selected in kModeOff.
    if (mode != kModeOff)
      for (const ViewpointButtonBinding& binding : bindings.viewpoints)
        if (binding.button == trigger)
          messages.push_back({ControllerMessage::kViewpoint, binding.viewpointId});
    // A press is recorded even if it fired nothing, so it is not looked up again under other
    // modifiers while it stays held.
    pressed_.push_back({device.vendorId, device.productId, device.instance,
                        static_cast<std::uint16_t>(button), split.held});
  }
}

}  // namespace zelto::input
