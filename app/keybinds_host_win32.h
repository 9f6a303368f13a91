// The key bindings page's side in the program: the master binding table (the hooks' table,
// which the UI thread owns), keys.bind and the controller thread's snapshot; and the capture
// the dialogs that wait for a key, a button or an axis use (the page's and the viewpoints').
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input/controller_bindings.h"
#include "input/controller_host_win32.h"
#include "input/controller_input.h"
#include "input/hook_state.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/pages/keybinds_editor.h"

namespace zelto {

// The hooks' capture for one window, and the controllers as the controller thread publishes them.
class HookCaptureInput final : public ui::CaptureInput {
 public:
  HookCaptureInput(input::HookState& hooks, input::ControllerInput& controllers)
      : hooks_(hooks), controllers_(controllers), modifiers_(hooks.exchange()) {}
  // The window whose dialogs capture.
  void setWindow(HWND window) { window_ = window; }

  void beginKeyCapture() override;
  void endKeyCapture() override { hooks_.endCapture(); }
  std::vector<input::ControllerDevice> controllers() override { return controllers_.readDevices(); }
  std::uint16_t heldModifiers() override { return modifiers_.modifiers(); }
  bool windowInFront() override { return window_ && GetForegroundWindow() == window_; }

 private:
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  input::ExchangeControllerHost modifiers_;
  HWND window_ = nullptr;
};

// What the viewpoints add: their own keys and buttons, and the controller thread's full snapshot.
struct KeybindsViewpoints {
  std::function<std::vector<ui::ViewpointTriggerUse>()> triggers;
  std::function<input::ControllerBindings(const input::BindingLists&)> controllerBindings;
};

class KeybindsHost final : public ui::KeybindsModel {
 public:
  KeybindsHost(input::HookState& hooks, input::ControllerInput& controllers, KeybindsViewpoints viewpoints)
      : hooks_(hooks), controllers_(controllers), viewpoints_(std::move(viewpoints)) {}

  // keys.bind's path; without one the changes last for this run.
  void setKeysBindPath(std::optional<std::wstring> path) { keysBindPath_ = std::move(path); }

  input::BindingLists bindings() const override { return hooks_.table().lists(); }
  // The hooks take the lists at once (same thread), the controller thread on its next pass,
  // and keys.bind is saved.
  void setBindings(const input::BindingLists& lists) override;
  std::vector<ui::ViewpointTriggerUse> viewpointTriggers() const override;
  std::vector<input::ControllerDevice> controllers() const override { return controllers_.readDevices(); }

 private:
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  KeybindsViewpoints viewpoints_;
  std::optional<std::wstring> keysBindPath_;
};

}  // namespace zelto
