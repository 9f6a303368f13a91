/*
 * Connects the controller thread to the rest of the program through the input exchange. Modifiers
 * merge live key state with the exchange's held set, and messages are posted to the main window
 * recorded there.
 */
#include "input/controller_host_win32.h"

#include <windows.h>

namespace zelto::input {
namespace {

bool keyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

std::uint16_t ExchangeControllerHost::modifiers() {
  std::uint32_t held = exchange_.heldModifiers.load();
  if (keyDown(VK_SHIFT)) held |= kModShift;
  if (keyDown(VK_CONTROL)) held |= kModCtrl;
  if (keyDown(VK_MENU)) held |= kModAlt;
  // The held bits are masked with kModifierLimit - 1 before narrowing to 16 bits.
  return static_cast<std::uint16_t>(held & (kModifierLimit - 1));
}

void ExchangeControllerHost::setLookFromController(bool held) {
  exchange_.lookFromController.store(held ? motion::kMouseLook : 0);
}

void ExchangeControllerHost::post(const ControllerMessage& message) {
  const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(exchange_.mainWindow.load()));
  if (!window) return;  // before the main window exists and after it is gone (0 would be this thread's queue)
  const UINT id = message.kind == ControllerMessage::kCommand ? exchange_.commandMessage.load()
                                                              : exchange_.viewpointMessage.load();
  // PostMessageW does not wait for the window to handle the message. The message value travels as
  // wParam.
  PostMessageW(window, id, message.value, 0);
}

}  // namespace zelto::input
