// The key bindings page's side in the program: the master binding table (the hooks' table,
// which the UI thread owns), keys.bind, the controller thread's snapshot, and the hooks'
// capture and the controllers for the page's dialogs.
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
#include "input/input_exchange.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/pages/keybinds_editor.h"

namespace zelto {

// What the viewpoints add: their own keys and buttons, and the controller thread's full snapshot.
struct KeybindsViewpoints {
  std::function<std::vector<ui::ViewpointTriggerUse>()> triggers;
  std::function<input::ControllerBindings(const input::BindingLists&)> controllerBindings;
};

class KeybindsHost final : public ui::KeybindsModel, public ui::CaptureInput {
 public:
  KeybindsHost(input::HookState& hooks, input::ControllerInput& controllers, KeybindsViewpoints viewpoints)
      : hooks_(hooks), controllers_(controllers), modifiers_(hooks.exchange()), viewpoints_(std::move(viewpoints)) {}

  // The window whose dialogs capture, and keys.bind's path (none: changes last for this run).
  void attach(HWND window, std::optional<std::wstring> keysBindPath);

  // KeybindsModel
  input::BindingLists bindings() const override { return hooks_.table().lists(); }
  void setBindings(const input::BindingLists& lists) override;
  std::vector<ui::ViewpointTriggerUse> viewpointTriggers() const override;
  std::vector<input::ControllerDevice> controllers() const override { return controllers_.readDevices(); }

  // CaptureInput
  void beginKeyCapture() override;
  void endKeyCapture() override { hooks_.endCapture(); }
  std::vector<input::ControllerDevice> controllers() override { return controllers_.readDevices(); }
  std::uint16_t heldModifiers() override { return modifiers_.modifiers(); }
  bool windowInFront() override { return window_ && GetForegroundWindow() == window_; }

 private:
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  input::ExchangeControllerHost modifiers_;
  KeybindsViewpoints viewpoints_;
  HWND window_ = nullptr;
  std::optional<std::wstring> keysBindPath_;
};

}  // namespace zelto
