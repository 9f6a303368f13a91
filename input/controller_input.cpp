#include "input/controller_input.h"

#include <utility>

namespace zelto::input {

void ControllerInput::updateBindings(ControllerBindings bindings) {
  {
    std::lock_guard<std::mutex> guard(bindingsLock_);
    std::swap(bindings_, bindings);
  }
  bindingsVersion_.fetch_add(1);
  // The old snapshot is freed here, outside the lock.
}

std::uint32_t ControllerInput::copyBindings(ControllerBindings& out) const {
  // Read the version first: a swap that lands after it only makes the next pass copy again.
  std::uint32_t version = bindingsVersion_.load();
  std::lock_guard<std::mutex> guard(bindingsLock_);
  out = bindings_;
  return version;
}

ControllerState ControllerInput::readState() const {
  std::lock_guard<std::mutex> guard(stateLock_);
  return state_;
}

std::vector<ControllerDevice> ControllerInput::readDevices() const {
  std::lock_guard<std::mutex> guard(devicesLock_);
  return devices_;
}

void ControllerInput::publishState(const ControllerState& state) {
  std::lock_guard<std::mutex> guard(stateLock_);
  state_ = state;
}

void ControllerInput::publishDevices(const std::vector<ControllerDevice>& devices) {
  std::lock_guard<std::mutex> guard(devicesLock_);
  devices_ = devices;
}

#if !defined(_WIN32)
ControllerInput::~ControllerInput() = default;
#endif

}  // namespace zelto::input
