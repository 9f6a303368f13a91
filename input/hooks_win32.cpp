/*
 * Installs low-level keyboard and mouse hooks and a message-only raw-input window, and sends what
 * they see to a single `HookState` kept in the file-scope `g_installed` record. `Win32HookSystem`
 * answers the state's questions about key state, foreground, the window under the pointer and the
 * cursor. `installHooks` stores the state before setting the hooks, so the first callback finds
 * it. A failed hook undoes everything through `uninstallHooks`, but a failed raw-input window is
 * only logged. Teardown removes the raw window, then the hooks, then clears the pointer and resets
 * the state.
 */
#include "input/hooks_win32.h"

#include "app/log.h"

namespace zelto::input {

namespace {

constexpr wchar_t kRawMouseClass[] = L"Zelto.RawMouse";
constexpr USHORT kGenericDesktopPage = 1;
constexpr USHORT kMouseUsage = 2;

// The failure's system error, never 0 (a failure must not read as success).
DWORD lastErrorOfFailure() {
  const DWORD error = GetLastError();
  // GetLastError can still be 0 after a failed call; ERROR_GEN_FAILURE replaces it so callers that
  // test for 0 never take the failure for success.
  return error ? error : ERROR_GEN_FAILURE;
}

// The one installed state; the hook procedures find it here.
struct Installed {
  HookState* state = nullptr;
  HHOOK keyboardHook = nullptr;
  HHOOK mouseHook = nullptr;
  HWND rawWindow = nullptr;
  ATOM rawClass = 0;
};
// A non-null `state` means installed; every callback checks it before touching the state, and
// `installHooks` refuses a second install.
Installed g_installed;

LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_installed.state) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    // A non-zero return from a low-level hook stops the key reaching later hooks and the target
    // window; every other case, including codes other than HC_ACTION, is passed on.
    if (g_installed.state->onKeyboard({info->vkCode, info->flags})) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Left and right buttons, horizontal wheel and all other messages map to Other, which `mouseProc`
// passes on without asking the state.
MouseAction mouseActionOf(WPARAM message) {
  switch (message) {
    case WM_MOUSEMOVE: return MouseAction::Move;
    case WM_MBUTTONDOWN: return MouseAction::MiddleDown;
    case WM_MBUTTONUP: return MouseAction::MiddleUp;
    case WM_XBUTTONDOWN: return MouseAction::SideDown;
    case WM_XBUTTONUP: return MouseAction::SideUp;
    case WM_MOUSEWHEEL: return MouseAction::Wheel;
    default: return MouseAction::Other;
  }
}

LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_installed.state) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    // For WM_MOUSEWHEEL the wheel delta sits in the high word of mouseData, and for the X-button
    // messages it names the button; the word is passed on whole.
    const MouseEvent event{mouseActionOf(wParam), {info->pt.x, info->pt.y},
                           static_cast<std::uint32_t>(info->mouseData)};
    if (event.action != MouseAction::Other && g_installed.state->onMouse(event)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void readRawInput(HRAWINPUT handle) {
  RAWINPUT input{};
  UINT size = sizeof input;
  const UINT read = GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER));
  // GetRawInputData returns (UINT)-1 on error, otherwise the bytes copied; anything shorter than a
  // header is dropped.
  if (read == static_cast<UINT>(-1) || read < sizeof(RAWINPUTHEADER)) return;
  if (input.header.dwType != RIM_TYPEMOUSE || !g_installed.state) return;
  const RAWMOUSE& mouse = input.data.mouse;
  // The state learns only whether the device reports absolute positions and whether it moved at
  // all; a report with zero lLastX and lLastY passes false.
  g_installed.state->onRawMouse((mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0,
                                mouse.lLastX != 0 || mouse.lLastY != 0);
}

LRESULT CALLBACK rawMouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) readRawInput(reinterpret_cast<HRAWINPUT>(lParam));
  // WM_INPUT is also handed to DefWindowProcW, which lets the system clean up after the input.
  return DefWindowProcW(window, message, wParam, lParam);
}

// Each part is checked and zeroed separately, so this undoes a half-finished `createRawWindow` and
// is harmless when called twice.
void destroyRawWindow() {
  if (g_installed.rawWindow) {
    // RIDEV_REMOVE stops mouse raw input for this process before the window that received it is
    // destroyed.
    RAWINPUTDEVICE device{kGenericDesktopPage, kMouseUsage, RIDEV_REMOVE, nullptr};
    RegisterRawInputDevices(&device, 1, sizeof device);
    DestroyWindow(g_installed.rawWindow);
    g_installed.rawWindow = nullptr;
  }
  if (g_installed.rawClass) {
    UnregisterClassW(kRawMouseClass, GetModuleHandleW(nullptr));
    g_installed.rawClass = 0;
  }
}

// 0 or the system error; on failure nothing of the raw window is left.
DWORD createRawWindow() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = rawMouseProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kRawMouseClass;
  g_installed.rawClass = RegisterClassExW(&windowClass);
  if (!g_installed.rawClass) return lastErrorOfFailure();
  // HWND_MESSAGE makes a message-only window: never shown, but able to receive WM_INPUT.
  g_installed.rawWindow = CreateWindowExW(0, kRawMouseClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, instance, nullptr);
  DWORD error = g_installed.rawWindow ? 0 : lastErrorOfFailure();
  if (!error) {
    // RIDEV_INPUTSINK delivers raw mouse input even while another application is in front, which
    // needs a target window.
    RAWINPUTDEVICE device{kGenericDesktopPage, kMouseUsage, RIDEV_INPUTSINK, g_installed.rawWindow};
    if (!RegisterRawInputDevices(&device, 1, sizeof device)) error = lastErrorOfFailure();
  }
  if (error) destroyRawWindow();
  return error;
}

void unhookBoth() {
  if (g_installed.keyboardHook) UnhookWindowsHookEx(g_installed.keyboardHook);
  if (g_installed.mouseHook) UnhookWindowsHookEx(g_installed.mouseHook);
  g_installed.keyboardHook = g_installed.mouseHook = nullptr;
}

// The high bit of GetAsyncKeyState means the key is down at this moment.
bool keyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

std::uint16_t Win32HookSystem::asyncModifiers() {
  std::uint16_t modifiers = 0;
  if (keyDown(VK_SHIFT)) modifiers |= kModShift;
  if (keyDown(VK_CONTROL)) modifiers |= kModCtrl;
  if (keyDown(VK_MENU)) modifiers |= kModAlt;
  return modifiers;
}

bool Win32HookSystem::asyncKeyDown(std::uint16_t key) {
  // Wheel keys have no key state; only the low byte is used as the virtual key, so 0x0141 tests
  // 0x41.
  return !isWheelKey(key) && keyDown(key & 0xFF);
}

bool Win32HookSystem::isForeground(std::uint32_t window) {
  // Without the 0 check, a missing foreground window (null) would equal `windowOfWord(0)`.
  return window != 0 && GetForegroundWindow() == windowOfWord(window);
}

bool Win32HookSystem::pointerOver(ScreenPoint point, std::uint32_t window, std::uint32_t seeThrough) {
  HWND under = WindowFromPoint(POINT{point.x, point.y});
  RECT covering{};
  if (under && seeThrough != 0 && GetAncestor(under, GA_ROOT) == windowOfWord(seeThrough) &&
      GetWindowRect(windowOfWord(seeThrough), &covering)) {
    // Example: with `seeThrough`'s rectangle spanning x 100 to 300 and the pointer at (150, 40),
    // the window at (300, 40) is tested instead.
    under = WindowFromPoint(POINT{covering.right, point.y});  // the first point beside it
  }
  // Root ancestors are compared, so a child control counts as its top-level window.
  return under && GetAncestor(under, GA_ROOT) == windowOfWord(window);
}

bool Win32HookSystem::cursorIsArrowOrHidden() {
  CURSORINFO info{sizeof info};
  // A null cursor (as the cursor hider sets) is not drawn: hidden as well.
  if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor) return true;
  // The shared system arrow handle is compared by identity.
  return info.hCursor == LoadCursorW(nullptr, IDC_ARROW);
}

ScreenPoint Win32HookSystem::cursorPosition() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

void Win32HookSystem::post(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
  PostMessageW(windowOfWord(window), message, wParam, lParam);
}

DWORD installHooks(HookState& state) {
  if (g_installed.state) return ERROR_ALREADY_INITIALIZED;
  g_installed.state = &state;
  // Called before either hook exists, so no event can arrive first.
  state.syncGeneration();
  g_installed.keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, nullptr, 0);
  DWORD error = g_installed.keyboardHook ? 0 : lastErrorOfFailure();
  if (!error) {
    g_installed.mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, nullptr, 0);
    if (!g_installed.mouseHook) error = lastErrorOfFailure();
  }
  if (error) {
    uninstallHooks();
    return error;
  }
  if (const DWORD rawError = createRawWindow())
    logf("Raw input unavailable (error %lu): mouse look takes every pointer for a mouse",
         static_cast<unsigned long>(rawError));
  return 0;
}

void uninstallHooks() {
  // The pointer is kept so that `reset` runs only after the hooks and raw window are gone and the
  // global is cleared; when nothing was installed it is null and nothing is reset.
  HookState* state = g_installed.state;
  destroyRawWindow();
  unhookBoth();
  g_installed.state = nullptr;
  if (state) state->reset();
}

}  // namespace zelto::input
