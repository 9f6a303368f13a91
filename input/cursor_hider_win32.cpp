/*
 * Owns a registered window class and a nearly transparent topmost popup that the hook posts to.
 * kHideCursorMessage centres the popup on the pointer, shows it and starts a 20 ms check timer,
 * and kShowCursorMessage hides it. While shown, it clears the cursor on WM_SETCURSOR and refuses
 * activation. The timer hides it as soon as the exchange reports no camera commands. create must
 * succeed before messages can arrive, and destroy undoes both steps and does nothing when
 * repeated.
 */
#include "input/cursor_hider_win32.h"

#include <windowsx.h>

#include "input/hook_state.h"

namespace zelto::input {

namespace {

constexpr wchar_t kClassName[] = L"Zelto.CursorHider";
// WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE
constexpr DWORD kExtendedStyle = 0x08080088;
constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckPeriodMs = 20;
constexpr int kSize = 3;

// A failing call may leave the last error at 0, so ERROR_GEN_FAILURE stands in to keep create's
// result nonzero on failure.
DWORD lastErrorOfFailure() {
  const DWORD error = GetLastError();
  return error ? error : ERROR_GEN_FAILURE;
}

}  // namespace

DWORD CursorHider::create(HINSTANCE instance, InputExchange& exchange) {
  exchange_ = &exchange;
  instance_ = instance;
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  class_ = RegisterClassExW(&windowClass);
  if (!class_) return lastErrorOfFailure();
  window_ = CreateWindowExW(kExtendedStyle, kClassName, L"", WS_POPUP, 0, 0, kSize, kSize, nullptr,
                            nullptr, instance, this);
  // An alpha of 1 out of 255 makes the window practically invisible. On failure, destroy also
  // unregisters the class, so a later create can register it again.
  if (!window_ || !SetLayeredWindowAttributes(window_, 0, 1, LWA_ALPHA)) {
    const DWORD error = lastErrorOfFailure();
    destroy();
    return error;
  }
  return 0;
}

void CursorHider::destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
  if (class_) UnregisterClassW(kClassName, instance_);
  class_ = 0;
}

LRESULT CALLBACK CursorHider::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the this pointer passed to CreateWindowExW. Storing it in GWLP_USERDATA
  // lets later messages reach handle, while any message that arrives before it gets default
  // handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CursorHider*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(window, message, wParam, lParam);
}

void CursorHider::hide(HWND window) {
  KillTimer(window, kCheckTimer);
  ShowWindow(window, SW_HIDE);
}

LRESULT CursorHider::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kHideCursorMessage:
      // Subtracting 1 centres the 3 x 3 window on the pointer: a pointer at (100, 50) gets a
      // window covering 99..101 and 49..51.
      SetWindowPos(window, HWND_TOPMOST, GET_X_LPARAM(lParam) - 1, GET_Y_LPARAM(lParam) - 1, kSize,
                   kSize, SWP_NOACTIVATE | SWP_SHOWWINDOW);
      SetTimer(window, kCheckTimer, kCheckPeriodMs, nullptr);
      return 0;
    case kShowCursorMessage:
      hide(window);
      return 0;
    case WM_TIMER:
      // The simulator lost the camera commands while the pointer was hidden.
      if (wParam == kCheckTimer && exchange_->cameraCommands.load() == 0) hide(window);
      return 0;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace zelto::input
