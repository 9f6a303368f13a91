// The low-level keyboard and mouse hooks, the raw-input window and the system behind
// `HookState`'s questions. Everything here runs on the thread that installs the hooks, which
// must run a message loop.
#pragma once

#include <windows.h>

#include <cstdint>

#include "input/hook_state.h"

namespace zelto::input {

inline HWND windowOfWord(std::uint32_t word) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(word));
}
inline std::uint32_t wordOfWindow(HWND window) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

// The system's answers: asynchronous key state, foreground, window under the pointer, cursor.
class Win32HookSystem : public HookSystem {
 public:
  std::uint16_t asyncModifiers() override;
  bool asyncKeyDown(std::uint16_t key) override;
  bool isForeground(std::uint32_t window) override;
  bool pointerOver(ScreenPoint point, std::uint32_t window, std::uint32_t seeThrough) override;
  bool cursorIsArrowOrHidden() override;
  ScreenPoint cursorPosition() override;
  void post(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t lParam) override;
};

// Installs both hooks for `state` (one state at a time) and the raw-input window. Returns 0, or
// the system error of the hook that failed (nothing stays installed then);
// ERROR_ALREADY_INITIALIZED when a state is installed already. Without raw input the hooks
// still work: mouse look then takes every pointer for a mouse.
DWORD installHooks(HookState& state);

// Removes the raw-input window and both hooks, then resets the state. Harmless when nothing is
// installed.
void uninstallHooks();

}  // namespace zelto::input
