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
#include "tests/pages/fake_keybinds.h"
#include "tests/support/xinput_stub_install_win32.h"
#include "ui/pages/axis_settings_dialog.h"
#include "ui/pages/keybinds_page.h"
#include "ui/widget_window_win32.h"

namespace zelto {
namespace {

using test::pumpUntil;

constexpr ui::Rect kPageDesignRect{15, 15, 1970, 1770};

class PageLayer : public ui::Layer {
 public:
  PageLayer(ui::KeybindsModel& model, ui::CaptureInput& capture)
      : page(owner.attach(model, add<ui::KeybindsPage>(model, owner, capture))) {}
  ui::testing::EditingOwner owner;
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

// The user's steps through a row of dialogs, each taken once its dialog is on top. A dialog
// still open at the deadline is cancelled, so that a failing test ends.
std::vector<std::function<bool(ui::Layer&)>> g_steps;
ULONGLONG g_deadline = 0;
void CALLBACK stepWhenAsked(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_window || g_window->layerCount() < 2) return;
  if (GetTickCount64() > g_deadline) {
    g_window->topLayer()->end(static_cast<int>(ui::DialogResult::Cancel));
  } else if (!g_steps.empty() && g_steps.front()(*g_window->topLayer())) {
    g_steps.erase(g_steps.begin());
  }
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

// The page in its window with the hooks installed and keys.bind in the test's folder; the
// stand-in XInput library in place for the suite.
class KeybindsCaptureTest : public TempFolderTest {
 protected:
  static void SetUpTestSuite() { stub_ = new test::XInputStubInstall; }
  static void TearDownTestSuite() {
    delete stub_;
    stub_ = nullptr;
  }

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
    g_steps.clear();
    input::uninstallHooks();
    DestroyWindow(window_.handle());
    test::pumpFor(50);
    Gdiplus::GdiplusShutdown(gdiplus_);
    TempFolderTest::TearDown();
  }

  // Double-clicks the row (scrolled into sight), then runs the timer `proc` until `done` holds.
  bool doubleClickRow(int row, TIMERPROC proc, const std::function<bool()>& done) {
    ui::TableView& table = layer_.page.table();
    table.setSelected(row);
    const ui::Rect rect = table.rowRect(row);
    if (rect.y < table.bounds().y || rect.bottom() > table.bounds().bottom()) return false;  // out of sight
    POINT point{rect.x + rect.width / 3, rect.y + rect.height / 2};
    ClientToScreen(window_.handle(), &point);
    SetCursorPos(point.x, point.y);
    test::pumpFor(100);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, proc);
    sendClick();
    sendClick();
    const bool happened = pumpUntil(done, 10000);
    KillTimer(nullptr, timer);
    return happened && window_.layerCount() == 1;  // every dialog closed
  }

  // Double-clicks the command's row, then does `act` once Set a key is up, until `done` holds.
  bool setAKey(unsigned command, std::function<void()> act, const std::function<bool()>& done) {
    g_whenAsked = std::move(act);
    return doubleClickRow(static_cast<int>(command), actWhenAsked, done) && !g_whenAsked;
  }

  std::wstring keysCell(unsigned command) { return ui::keybindRows(model_)[command][ui::kKeysColumn]; }
  std::wstring buttonsCell(unsigned command) { return ui::keybindRows(model_)[command][ui::kButtonsColumn]; }

  ULONG_PTR gdiplus_ = 0;
  input::InputExchange exchange_;
  input::Win32HookSystem system_;
  input::HookState hooks_{exchange_, system_};
  input::ControllerInput controllers_;
  KeybindsHost model_{hooks_, controllers_, {}};
  HookCaptureInput capture_{hooks_, controllers_};
  PageLayer layer_{model_, capture_};
  ui::WidgetWindow window_{0.5};
  static test::XInputStubInstall* stub_;
};
test::XInputStubInstall* KeybindsCaptureTest::stub_ = nullptr;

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
  ASSERT_TRUE(stub_->installed());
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

TEST_F(KeybindsCaptureTest, AStickMovedInAddAnAxisIsBoundWithTheSettingsChosenAndDrivesTheAxis) {
  ASSERT_TRUE(stub_->installed());
  HMODULE library = LoadLibraryW((test::systemFolder() + L"\\xinput1_4.dll").c_str());
  ASSERT_NE(library, nullptr);
  const auto setPad =
      reinterpret_cast<test::SetPadFn>(reinterpret_cast<void*>(GetProcAddress(library, "ZeltoStubSetPad")));
  ASSERT_NE(setPad, nullptr) << "the system folder's xinput1_4.dll is not the stand-in";
  for (DWORD user = 1; user < 4; ++user) setPad(user, FALSE, nullptr);
  XINPUT_GAMEPAD pad{};
  setPad(0, TRUE, &pad);  // at rest
  input::ExchangeControllerHost host(exchange_);
  std::uint32_t error = 0;
  ASSERT_TRUE(controllers_.start(GetModuleHandleW(nullptr), window_.handle(), host, error)) << error;
  ASSERT_TRUE(pumpUntil([&] { return controllers_.readDevices().size() == 1; }));

  // Add an axis: the left stick pushed right. Axis settings follows: Reverse ticked, then OK.
  std::wstring liveLine;
  g_steps = {
      [&](ui::Layer& top) {
        if (!dynamic_cast<ui::AxisCaptureDialog*>(&top)) return false;
        pad.sThumbLX = 32767;
        setPad(0, TRUE, &pad);
        return true;
      },
      [&](ui::Layer& top) {
        auto* settings = dynamic_cast<ui::AxisSettingsDialog*>(&top);
        if (!settings) return false;
        liveLine = settings->liveLine();
        window_.setFocus(&settings->reverse());
        sendKey(VK_SPACE, false);
        sendKey(VK_SPACE, true);
        sendKey(VK_TAB, false);  // past Deadzone and High zone to OK
        sendKey(VK_TAB, true);
        sendKey(VK_TAB, false);
        sendKey(VK_TAB, true);
        sendKey(VK_TAB, false);
        sendKey(VK_TAB, true);
        sendKey(VK_RETURN, false);
        sendKey(VK_RETURN, true);
        return true;
      },
  };
  input::AxisBinding expected{0, 0, 0, 0, 0, 10, 0, input::kAxisReverse};
  auto bound = [&] { return hooks_.table().lists().axes[input::kAxisLeftRight] == std::vector{expected}; };
  g_deadline = GetTickCount64() + 8000;
  EXPECT_TRUE(doubleClickRow(input::kCommandCount + input::kAxisLeftRight, stepWhenAsked, bound));
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(L"Now: the axis is at 100%, moving right at 100% of full speed.", liveLine);
  input::BindingLists saved;
  EXPECT_EQ(input::KeysBindStatus::Read, input::loadKeysBind(path("keys.bind"), saved));
  EXPECT_EQ(hooks_.table().lists(), saved);

  // With the camera commands on, the stick drives the axis, reversed.
  exchange_.publish(input::wordOfWindow(window_.handle()), true, true);
  EXPECT_TRUE(pumpUntil([&] { return controllers_.readState().axis[input::kAxisLeftRight] == -1.0; }));
  controllers_.stop();
  setPad(0, FALSE, nullptr);
  FreeLibrary(library);
}

}  // namespace
}  // namespace zelto
