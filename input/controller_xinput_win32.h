// Xbox-type pads through XInput, loaded at run time from the system folder. Without any XInput
// library the source simply sees no pads.
#pragma once

#include <windows.h>

#include <array>

#include "input/controller_loop.h"

namespace zelto::input {

class XInputSource final : public ControllerSource {
 public:
  XInputSource();  // loads the first XInput library that has XInputGetState
  ~XInputSource() override;
  XInputSource(const XInputSource&) = delete;
  XInputSource& operator=(const XInputSource&) = delete;

  bool available() const { return getState_ != nullptr; }

  // Probes the users not connected (slow when nothing is there).
  void enumerate() override;
  void poll(std::vector<ControllerDevice>& devices) override;

 private:
  using GetStateFn = DWORD(WINAPI*)(DWORD user, void* state);

  HMODULE library_ = nullptr;
  GetStateFn getState_ = nullptr;
  std::array<bool, kXInputUserCount> connected_{};
};

}  // namespace zelto::input
