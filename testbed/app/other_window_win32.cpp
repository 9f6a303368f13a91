/*
 * Launches a helper process that owns a window of its own class, and waits until that window
 * exists. Focus changes are then asked of the helper by posting kOtherWindowActivate with the
 * window that should get the focus. prepare starts the helper on first use. stop asks it to close,
 * kills it when it does not exit in time, and clears the state so that start can run again.
 */
#include "testbed/app/other_window_win32.h"

#include <string>

#include "common/path.h"

namespace zelto::testbed {
namespace {

constexpr DWORD kStartTimeoutMs = 10000;
constexpr DWORD kStopTimeoutMs = 3000;

// The helper's window, once it has created one.
HWND findHelperWindow(DWORD processId) {
  HWND found = nullptr;
  for (HWND w = FindWindowExW(nullptr, nullptr, kOtherWindowClass, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, kOtherWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    // When the helper owns several such windows, the last one enumerated wins.
    if (owner == processId) found = w;
  }
  return found;
}

}  // namespace

bool OtherWindow::start(const std::wstring& programFolder) {
  const std::wstring program = joinPath(programFolder, kOtherWindowProgram);
  std::wstring commandLine =
      L"\"" + program + L"\" /parent:" + std::to_wstring(GetCurrentProcessId());
  STARTUPINFOW startup{sizeof startup};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      programFolder.c_str(), &startup, &process_)) {
    process_ = {};
    return false;
  }
  const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  // Polls about every 20 ms for up to 10 seconds, and stops early if the helper exits.
  while ((window_ = findHelperWindow(process_.dwProcessId)) == nullptr && GetTickCount64() < deadline) {
    if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) break;
  }
  if (window_ == nullptr) {
    // Terminates the helper if it is still running and clears process_.
    stop();
    return false;
  }
  return true;
}

bool OtherWindow::prepare(const std::wstring& programFolder) {
  return window_ != nullptr || start(programFolder);
}

bool OtherWindow::bringToFront(const std::wstring& programFolder) {
  if (!prepare(programFolder)) return false;
  // Allows the helper to take the foreground, which Windows would otherwise refuse to a background
  // process.
  AllowSetForegroundWindow(process_.dwProcessId);
  return PostMessageW(window_, kOtherWindowActivate, reinterpret_cast<WPARAM>(window_), 0) != 0;
}

bool OtherWindow::giveFocusTo(HWND window) {
  // With no helper running, the focus change is attempted directly from this process.
  if (window_ == nullptr) return SetForegroundWindow(window) != 0;
  return PostMessageW(window_, kOtherWindowActivate, reinterpret_cast<WPARAM>(window), 0) != 0;
}

void OtherWindow::stop() {
  if (process_.hProcess == nullptr) return;
  if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, kStopTimeoutMs) != WAIT_OBJECT_0) {
    // Forced only after 3 seconds without an exit; the second wait lets termination complete
    // before the handles close.
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, kStopTimeoutMs);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  process_ = {};
  window_ = nullptr;
}

}  // namespace zelto::testbed
