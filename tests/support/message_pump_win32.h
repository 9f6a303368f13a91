// The test thread's own message loop, for tests whose windows, hooks or SendInput need it.
#pragma once

#include <windows.h>

#include <functional>

namespace zelto::test {

// Runs the message loop until `done` holds or a generous bound passes.
inline bool pumpUntil(const std::function<bool()>& done, DWORD boundMs = 5000) {
  const ULONGLONG end = GetTickCount64() + boundMs;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (GetTickCount64() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline void pumpFor(DWORD ms) {
  pumpUntil([] { return false; }, ms);
}

}  // namespace zelto::test
