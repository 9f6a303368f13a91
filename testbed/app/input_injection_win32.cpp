/*
 * Turns one key, button, move or wheel event into one INPUT record and passes it to SendInput.
 * Each function is true only when SendInput reports its single event inserted.
 */
#include "testbed/app/input_injection_win32.h"

#include <windows.h>

namespace zelto::testbed {
namespace {

bool send(INPUT& input) { return SendInput(1, &input, sizeof input) == 1; }

INPUT mouseInput(DWORD flags, DWORD data) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  return input;
}

}  // namespace

bool sendKey(unsigned virtualKey, bool down, bool extended) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtualKey);
  // The scan code is derived from the virtual key, so that a reader of either field sees the same
  // key.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  return send(input);
}

bool sendMouseButton(MouseButton button, bool down) {
  INPUT input{};
  switch (button) {
    case MouseButton::Middle:
      input = mouseInput(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP, 0);
      break;
    case MouseButton::X1:
      // Both X buttons share one flag pair; mouseData tells SendInput which of the two is meant.
      input = mouseInput(down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP, XBUTTON1);
      break;
    case MouseButton::X2:
      input = mouseInput(down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP, XBUTTON2);
      break;
  }
  return send(input);
}

bool sendMouseMove(int dx, int dy) {
  INPUT input = mouseInput(MOUSEEVENTF_MOVE, 0);
  // Without MOUSEEVENTF_ABSOLUTE, dx and dy are relative motion, and the system's pointer speed
  // and acceleration apply to them.
  input.mi.dx = dx;
  input.mi.dy = dy;
  return send(input);
}

bool sendWheel(int delta) {
  // A negative delta keeps its two's-complement bits through the cast, which SendInput reads as
  // turning toward the user; one notch is 120.
  INPUT input = mouseInput(MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta));
  return send(input);
}

}  // namespace zelto::testbed
