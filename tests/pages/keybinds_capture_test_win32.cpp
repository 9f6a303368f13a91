// The key bindings page in a widget window with the real hooks, SendInput as the user: a
// double-click on "Pan left", then J pressed while Set a key waits. J is then Pan left's in the
// hooks' table and in keys.bind, and held with the simulator's window in front it pans.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>

#include "app/keybinds_host_win32.h"
#include "input/hooks_win32.h"
#include "input/keys_bind.h"
#include "tests/support/message_pump_win32.h"
#include "tests/support/temp_folder.h"
#include "ui/pages/keybinds_page.h"
#include "ui/widget_window_win32.h"

namespace zelto {
namespace {

using test::pumpUntil;

constexpr ui::Rect kPageDesignRect{15, 15, 1970, 1770};

class PageLayer : public ui::Layer {
 public:
  PageLayer(ui::KeybindsModel& model, ui::CaptureInput& capture) : page(add<ui::KeybindsPage>(model, capture)) {}
  ui::KeybindsPage& page;

 protected:
  void boundsChanged() override { page.setBounds(scale().px(kPageDesignRect).offset(bounds().x, bounds().y)); }
};

void sendKey(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void sendClick() {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof inputs[0]);
}

// The user presses J once Set a key is up; the timer runs inside the dialog's own loop.
ui::WidgetWindow* g_window = nullptr;
bool g_keyPressed = false;
void CALLBACK pressWhenAsked(HWND, UINT, UINT_PTR, DWORD) {
  if (g_keyPressed || !g_window || g_window->layerCount() < 2) return;
  g_keyPressed = true;
  sendKey('J', false);
  sendKey('J', true);
}

bool bringToFront(HWND window) {
  SetForegroundWindow(window);
  return pumpUntil([window] { return GetForegroundWindow() == window; });
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeSimulatorWindow() {
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = plainProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"FS98MAIN";
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, L"FS98MAIN", L"FS98MAIN", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

class KeybindsCaptureTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override {
    Gdiplus::GdiplusShutdown(gdiplus_);
    TempFolderTest::TearDown();
  }
  ULONG_PTR gdiplus_ = 0;
};

TEST_F(KeybindsCaptureTest, AKeyPressedInSetAKeyIsBoundSavedAndPans) {
  input::InputExchange exchange;
  input::Win32HookSystem system;
  input::HookState hooks(exchange, system);
  input::ControllerInput controllers;  // not started: no controller
  KeybindsHost model(hooks, controllers, {});
  const std::wstring keysBind = path("keys.bind");
  model.setKeysBindPath(keysBind);
  HookCaptureInput capture(hooks, controllers);
  PageLayer layer(model, capture);
  ui::WidgetWindow window(0.5);
  ASSERT_TRUE(window.create(L"Key bindings", {2000, 1800}, layer));
  capture.setWindow(window.handle());
  const HWND simulator = makeSimulatorWindow();
  ASSERT_NE(simulator, nullptr);
  ASSERT_EQ(input::installHooks(hooks), 0u);
  ShowWindow(window.handle(), SW_SHOW);
  ASSERT_TRUE(bringToFront(window.handle()));

  ui::TableView& table = layer.page.table();
  const ui::Rect panLeft = table.rowRect(input::kPanLeft);
  POINT row{panLeft.x + panLeft.width / 3, panLeft.y + panLeft.height / 2};
  ClientToScreen(window.handle(), &row);
  SetCursorPos(row.x, row.y);
  test::pumpFor(100);
  g_window = &window;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressWhenAsked);
  sendClick();
  sendClick();
  const input::KeyBinding j{'J', 0};
  auto bound = [&] {
    const auto& keys = hooks.table().lists().keys[input::kPanLeft];
    return std::find(keys.begin(), keys.end(), j) != keys.end();
  };
  EXPECT_TRUE(pumpUntil(bound, 10000));
  KillTimer(nullptr, timer);
  g_window = nullptr;
  EXPECT_TRUE(g_keyPressed);
  EXPECT_EQ(1, window.layerCount());  // the dialog closed by itself
  EXPECT_EQ(L"Shift+Left, J", table.selected() == input::kPanLeft
                                  ? layer.page.editor().rows()[input::kPanLeft][ui::kKeysColumn]
                                  : std::wstring(L"Pan left not selected"));

  input::BindingLists saved;
  EXPECT_EQ(input::KeysBindStatus::Read, input::loadKeysBind(keysBind, saved));
  EXPECT_EQ(hooks.table().lists(), saved);

  // J held with the simulator in front: the hooks publish pan left while it is down.
  ASSERT_TRUE(bringToFront(simulator));
  exchange.publish(input::wordOfWindow(simulator), true, true);
  sendKey('J', false);
  EXPECT_TRUE(pumpUntil([&] { return exchange.motion.load() == input::motion::kPanLeft; }));
  sendKey('J', true);
  EXPECT_TRUE(pumpUntil([&] { return exchange.motion.load() == 0; }));

  input::uninstallHooks();
  DestroyWindow(simulator);
  DestroyWindow(window.handle());
  test::pumpFor(50);
}

}  // namespace
}  // namespace zelto
