/*
 * Runs one controller pass. Sources are re-enumerated on the first pass and then at most once per
 * kControllerEnumerateMs, and each pass polls every source into a freshly cleared device list. The
 * local bindings copy is refreshed only when the shared version has moved. The pass then evaluates
 * the devices and publishes the state, the device list, the mouse-look flag and any messages
 * through the shared object and the host. finish() publishes an empty state, so nothing stays held
 * once the thread stops.
 */
#include "input/controller_loop.h"

namespace zelto::input {

ControllerLoop::ControllerLoop(ControllerInput& shared, ControllerHost& host,
                               std::span<ControllerSource* const> sources)
    : shared_(shared),
      host_(host),
      sources_(sources.begin(), sources.end()),
      // One behind, so that the first pass copies the snapshot.
      seenBindingsVersion_(shared.bindingsVersion() - 1) {}

void ControllerLoop::runPass(std::uint32_t nowMs) {
  // Unsigned subtraction keeps the interval right across a wrap of nowMs: a last time of
  // 0xFFFFFF00 and a now of 0x700 give 0x800 = 2048, which is at least 2000.
  if (!enumerated_ || nowMs - lastEnumerateMs_ >= kControllerEnumerateMs) {
    enumerated_ = true;
    lastEnumerateMs_ = nowMs;
    for (ControllerSource* source : sources_) source->enumerate();
  }
  devices_.clear();
  for (ControllerSource* source : sources_) source->poll(devices_);

  if (shared_.bindingsVersion() != seenBindingsVersion_)
    seenBindingsVersion_ = shared_.copyBindings(bindings_);

  const std::uint16_t modifiers = host_.modifiers();
  const std::uint32_t mode = host_.resolutionMode();
  messages_.clear();
  const ControllerState state = evaluator_.evaluate(devices_, bindings_, modifiers, mode, messages_);
  shared_.publishState(state);
  shared_.publishDevices(devices_);
  host_.setLookFromController((state.motion & motion::kMouseLook) != 0);
  for (const ControllerMessage& message : messages_) host_.post(message);
}

void ControllerLoop::finish() {
  evaluator_.reset();
  devices_.clear();
  shared_.publishState(ControllerState{});
  shared_.publishDevices(devices_);
  host_.setLookFromController(false);
}

}  // namespace zelto::input
