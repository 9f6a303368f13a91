// otherwindow.exe: a plain window of another process. fs9.exe starts it to take the focus away
// from the simulator and back ("focus other", "focus sim"). It ends when told to, or when the
// process named by /parent:PID ends, so that it never outlives the stand-in.
#include <windows.h>

#include <cwchar>

#include "testbed/app/other_window_win32.h"

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case zelto::testbed::kOtherWindowActivate: {
      HWND target = reinterpret_cast<HWND>(wParam);
      if (target != window) {
        DWORD targetProcess = 0;
        GetWindowThreadProcessId(target, &targetProcess);
        AllowSetForegroundWindow(targetProcess);
      }
      SetForegroundWindow(target);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HANDLE openParent(const wchar_t* commandLine) {
  const wchar_t* p = std::wcsstr(commandLine, L"/parent:");
  if (p == nullptr) return nullptr;
  const DWORD id = static_cast<DWORD>(std::wcstoul(p + 8, nullptr, 10));
  return id == 0 ? nullptr : OpenProcess(SYNCHRONIZE, FALSE, id);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  HANDLE parent = openParent(commandLine);
  if (parent == nullptr) return 1;
  WNDCLASSEXW wc{sizeof wc};
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = zelto::testbed::kOtherWindowClass;
  if (RegisterClassExW(&wc) == 0) return 1;
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW,
                                40, 40, 320, 200, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG msg;
  for (;;) {
    const DWORD r = MsgWaitForMultipleObjects(1, &parent, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;  // the stand-in has ended
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        CloseHandle(parent);
        return 0;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CloseHandle(parent);
  return 0;
}
