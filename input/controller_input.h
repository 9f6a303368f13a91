// The controller thread's owner, one for the program's life. It holds what the thread shares
// with the others, each record under its own lock and copied whole:
//   - the bindings snapshot (UI thread writes, controller thread reads) and its version counter;
//   - the ControllerState (controller thread writes, camera thread reads);
//   - the device list (controller thread writes, UI thread reads for names and capture).
// No two of these locks are ever held together.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "input/controller_bindings.h"
#include "input/controller_device.h"

namespace zelto::input {

class ControllerHost;

class ControllerInput {
 public:
  ControllerInput() = default;
  ~ControllerInput();
  ControllerInput(const ControllerInput&) = delete;
  ControllerInput& operator=(const ControllerInput&) = delete;

  // Windows build: starts the controller thread, which polls every 10 ms through XInput and
  // DirectInput 8 (with `mainWindow` for DirectInput's cooperative level) and reaches the rest
  // of the program through `host`, which must outlive the thread. Starting a running thread
  // succeeds at once. On failure nothing is left running and `systemError` holds the cause.
  bool start(void* instanceHandle, void* mainWindow, ControllerHost& host,
             std::uint32_t& systemError);
  // Signals the thread, waits for it without a time limit and closes its handles.
  void stop();

  // UI thread: a new snapshot of the bindings, after keys.bind is loaded and after every change.
  void updateBindings(ControllerBindings bindings);
  // Camera thread.
  ControllerState readState() const;
  // UI thread.
  std::vector<ControllerDevice> readDevices() const;

  // Controller thread side.
  std::uint32_t bindingsVersion() const { return bindingsVersion_.load(); }
  // Copies the snapshot and returns the version it belongs to (or a newer one).
  std::uint32_t copyBindings(ControllerBindings& out) const;
  void publishState(const ControllerState& state);
  void publishDevices(const std::vector<ControllerDevice>& devices);

 private:
  mutable std::mutex bindingsLock_;
  ControllerBindings bindings_;
  std::atomic<std::uint32_t> bindingsVersion_{0};

  mutable std::mutex stateLock_;
  ControllerState state_;

  mutable std::mutex devicesLock_;
  std::vector<ControllerDevice> devices_;

  // The running thread's set-up (Windows build): handles owned by start and stop.
  friend struct ControllerThreadEntry;
  void runThread();
  ControllerHost* host_ = nullptr;
  void* instanceHandle_ = nullptr;
  void* mainWindow_ = nullptr;
  void* stopEvent_ = nullptr;
  void* thread_ = nullptr;
};

}  // namespace zelto::input
