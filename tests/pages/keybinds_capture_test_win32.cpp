// The key bindings page in a widget window with the real hooks and the controller thread,
// SendInput as the user: a double-click on a command's row, then a key pressed, or a pad's button
// (the stand-in XInput library) pushed, while Set a key waits. A key set so is in the hooks'
// table and in keys.bind, and held with the simulator's window in front it pans.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <functional>

#include "app/keybinds_host_win32.h"
#include "input/controller_host_win32.h"
#include "input/hooks_win32.h"
#include "input/keys_bind.h"
#include "tests/support/message_pump_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xinput_stub_install_win32.h"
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

// What the user does once Set a key is up; the timer runs inside the dialog's own loop.
ui::WidgetWindow* g_window = nullptr;
std::function<void()> g_whenAsked;
void CALLBACK actWhenAsked(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_whenAsked || !g_window || g_window->layerCount() < 2) return;
  const std::function<void()> act = std::move(g_whenAsked);
  g_whenAsked = nullptr;
  act();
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

// The page in its window with the hooks installed and keys.bind in the test's folder.
class KeybindsCaptureTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr), Gdiplus::Ok);
    model_.setKeysBindPath(path("keys.bind"));
    ASSERT_TRUE(window_.create(L"Key bindings", {2000, 1800}, layer_));
    capture_.setWindow(window_.handle());
    exchange_.mainWindow = input::wordOfWindow(window_.handle());
    ASSERT_EQ(input::installHooks(hooks_), 0u);
    ShowWindow(window_.handle(), SW_SHOW);
    ASSERT_TRUE(bringToFront(window_.handle()));
    g_window = &window_;
  }
  void TearDown() override {
    g_window = nullptr;
    g_whenAsked = nullptr;
    input::uninstallHooks();
    DestroyWindow(window_.handle());
    test::pumpFor(50);
    Gdiplus::GdiplusShutdown(gdiplus_);
    TempFolderTest::TearDown();
  }

  // Double-clicks the command's row, then does `act` once Set a key is up, until `done` holds.
  bool setAKey(unsigned command, std::function<void()> act, const std::function<bool()>& done) {
    const ui::Rect rect = layer_.page.table().rowRect(static_cast<int>(command));
    const ui::Rect& table = layer_.page.table().bounds();
    if (rect.y < table.y || rect.bottom() > table.bottom()) return false;  // scrolled out of sight
    POINT row{rect.x + rect.width / 3, rect.y + rect.height / 2};
    ClientToScreen(window_.handle(), &row);
    SetCursorPos(row.x, row.y);
    test::pumpFor(100);
    g_whenAsked = std::move(act);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, actWhenAsked);
    sendClick();
    sendClick();
    const bool happened = pumpUntil(done, 10000);
    KillTimer(nullptr, timer);
    return happened && !g_whenAsked && window_.layerCount() == 1;  // the dialog closed by itself
  }

  std::wstring keysCell(unsigned command) { return layer_.page.editor().rows()[command][ui::kKeysColumn]; }
  std::wstring buttonsCell(unsigned command) { return layer_.page.editor().rows()[command][ui::kButtonsColumn]; }

  ULONG_PTR gdiplus_ = 0;
  input::InputExchange exchange_;
  input::Win32HookSystem system_;
  input::HookState hooks_{exchange_, system_};
  input::ControllerInput controllers_;
  KeybindsHost model_{hooks_, controllers_, {}};
  HookCaptureInput capture_{hooks_, controllers_};
  PageLayer layer_{model_, capture_};
  ui::WidgetWindow window_{0.5};
};

TEST_F(KeybindsCaptureTest, AKeyPressedInSetAKeyIsBoundSavedAndPans) {
  const HWND simulator = makeSimulatorWindow();
  ASSERT_NE(simulator, nullptr);
  const input::KeyBinding j{'J', 0};
  auto bound = [&] {
    const auto& keys = hooks_.table().lists().keys[input::kPanLeft];
    return std::find(keys.begin(), keys.end(), j) != keys.end();
  };
  EXPECT_TRUE(setAKey(input::kPanLeft, [] {
    sendKey('J', false);
    sendKey('J', true);
  }, bound));
  EXPECT_EQ(L"Shift+Left, J", keysCell(input::kPanLeft));
  input::BindingLists saved;
  EXPECT_EQ(input::KeysBindStatus::Read, input::loadKeysBind(path("keys.bind"), saved));
  EXPECT_EQ(hooks_.table().lists(), saved);

  // J held with the simulator in front: the hooks publish pan left while it is down.
  ASSERT_TRUE(bringToFront(simulator));
  exchange_.publish(input::wordOfWindow(simulator), true, true);
  sendKey('J', false);
  EXPECT_TRUE(pumpUntil([&] { return exchange_.motion.load() == input::motion::kPanLeft; }));
  sendKey('J', true);
  EXPECT_TRUE(pumpUntil([&] { return exchange_.motion.load() == 0; }));
  DestroyWindow(simulator);
}

TEST_F(KeybindsCaptureTest, APadButtonPushedInSetAKeyIsBoundAndReachesTheControllerThread) {
  test::XInputStubInstall stub;
  ASSERT_TRUE(stub.installed());
  HMODULE library = LoadLibraryW((test::systemFolder() + L"\\xinput1_4.dll").c_str());
  ASSERT_NE(library, nullptr);
  const auto setPad =
      reinterpret_cast<test::SetPadFn>(reinterpret_cast<void*>(GetProcAddress(library, "ZeltoStubSetPad")));
  ASSERT_NE(setPad, nullptr) << "the system folder's xinput1_4.dll is not the stand-in";
  for (DWORD user = 0; user < 4; ++user) setPad(user, FALSE, nullptr);
  input::ExchangeControllerHost host(exchange_);
  std::uint32_t error = 0;
  ASSERT_TRUE(controllers_.start(GetModuleHandleW(nullptr), window_.handle(), host, error)) << error;

  // The pad comes with Y pushed while the dialog waits (found by the thread's next probe).
  const input::ButtonBinding y{0, 0, 1, 3, 0};
  auto bound = [&] {
    const auto& buttons = hooks_.table().lists().buttons[input::kNextCamera];
    return std::find(buttons.begin(), buttons.end(), y) != buttons.end();
  };
  EXPECT_TRUE(setAKey(input::kNextCamera, [&] {
    XINPUT_GAMEPAD pad{};
    pad.wButtons = XINPUT_GAMEPAD_Y;
    setPad(1, TRUE, &pad);
  }, bound));
  EXPECT_EQ(L"Xbox controller #2: Y", buttonsCell(input::kNextCamera));
  input::ControllerBindings snapshot;
  controllers_.copyBindings(snapshot);
  EXPECT_EQ(hooks_.table().lists(), snapshot.lists) << "the controller thread has the new button";
  controllers_.stop();
  setPad(1, FALSE, nullptr);
  FreeLibrary(library);
}

}  // namespace
}  // namespace zelto
