// One pass of the controller thread, portable: the devices come from sources and the rest of
// the program is reached through a host, so a scripted pass runs the same code as the thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "input/controller_evaluate.h"
#include "input/controller_input.h"

namespace zelto::input {

// One kind of controller access (XInput, DirectInput), owned by the controller thread.
class ControllerSource {
 public:
  virtual ~ControllerSource() = default;
  // The slow search for devices that came since the last time.
  virtual void enumerate() = 0;
  // Appends a reading of every connected device; drops the devices that can no longer be read.
  virtual void poll(std::vector<ControllerDevice>& devices) = 0;
};

// What the controller thread reads from and hands to the rest of the program.
class ControllerHost {
 public:
  virtual ~ControllerHost() = default;
  // Shift 1, Ctrl 2, Alt 4 held now, swallowed modifier keys included.
  virtual std::uint16_t modifiers() = 0;
  virtual std::uint32_t resolutionMode() = 0;
  // Whether a controller button holds "Mouse look".
  virtual void setLookFromController(bool held) = 0;
  virtual void post(const ControllerMessage& message) = 0;
};

inline constexpr std::uint32_t kControllerPollMs = 10;
inline constexpr std::uint32_t kControllerEnumerateMs = 2000;

class ControllerLoop {
 public:
  ControllerLoop(ControllerInput& shared, ControllerHost& host,
                 std::span<ControllerSource* const> sources);

  // One pass at time `nowMs` (a millisecond counter that may wrap).
  void runPass(std::uint32_t nowMs);
  // At the thread's end: nothing held, no devices, no mouse look.
  void finish();

 private:
  ControllerInput& shared_;
  ControllerHost& host_;
  std::vector<ControllerSource*> sources_;
  bool enumerated_ = false;
  std::uint32_t lastEnumerateMs_ = 0;
  std::uint32_t seenBindingsVersion_;
  ControllerBindings bindings_;
  ControllerEvaluator evaluator_;
  std::vector<ControllerDevice> devices_;
  std::vector<ControllerMessage> messages_;
};

}  // namespace zelto::input
