// The real hooks under Wine: a window of the simulator's class in front, SendInput as the user,
// and the test's own message loop (low-level hooks run inside it).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "input/cursor_hider_win32.h"
#include "tests/support/message_pump_win32.h"
#include "input/hooks_win32.h"

namespace zelto::input {
namespace {

// Same value the key witness posts for each key it receives, with the virtual key in wParam; it
// lies in the WM_APP range, so recorderProc logs it when it reaches main_.
constexpr UINT kWitnessKey = WM_APP + 50;
// The witness posts this once at start, with its own window handle in wParam, so the test can
// bring that window to the front.
constexpr UINT kWitnessReady = WM_APP + 51;

// One message as recorderProc saw it; the tests look entries up by window, message and wParam.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Shared log of every recorded message to sim_, dialog_ and main_. It is cleared in SetUp after a
// short pump so messages left from an earlier test are not counted.
std::vector<Received> g_received;

// The tests count kCommandMessage, kLookStartMessage and kCaptureMessage through this log, so
// those must fall between WM_APP and 0xBFFF. Mouse moves, paints and similar traffic are left out.
bool isRecorded(UINT message) {
  switch (message) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MOUSEWHEEL:
      return true;
    default:
      // 0xC000 is where messages from RegisterWindowMessage begin, so those are not logged.
      return message >= WM_APP && message < 0xC000;
  }
}

// Logging comes before DefWindowProcW so that the windows otherwise behave like plain windows.
LRESULT CALLBACK recorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isRecorded(message)) g_received.push_back({window, message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

// All three classes share recorderProc and the arrow cursor. The arrow matters because the
// wheel-zoom test compares the pointer's cursor with it.
void registerClass(const wchar_t* name) {
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = recorderProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

// Visible top-level windows whose title is the class name; the caller gives the screen rectangle.
HWND makeWindow(const wchar_t* className, int x, int y, int width, int height) {
  return CreateWindowExW(0, className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                         height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

using zelto::test::pumpFor;
using zelto::test::pumpUntil;

// Both the virtual key and its scan code are filled in. Arrow keys are sent with the extended
// flag, and each event goes through SendInput so the low-level keyboard hook sees it.
void sendKey(WORD virtualKey, bool up, bool extended = false) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof input);
}

// Without MOUSEEVENTF_ABSOLUTE in flags, dx and dy are relative moves. mouseData carries the wheel
// delta, for example 60 for half of WHEEL_DELTA (120).
void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// lParam is ignored. For WM_MOUSEWHEEL the delta sits in the high word of wParam, so one notch
// with no buttons held is WHEEL_DELTA << 16.
std::size_t countReceived(HWND window, UINT message, WPARAM wParam) {
  return static_cast<std::size_t>(std::count_if(g_received.begin(), g_received.end(), [&](const Received& r) {
    return r.window == window && r.message == message && r.wParam == wParam;
  }));
}

// The windows live as long as the suite: Wine takes a while to destroy a visible window.
class HooksTest : public ::testing::Test {
 protected:
  // sim_ spans x 100 to 500 and y 100 to 400, which holds the point 300,250 the mouse tests use.
  // dialog_ starts at x 600, so the two do not overlap.
  static void SetUpTestSuite() {
    registerClass(L"FS98MAIN");
    registerClass(L"ZeltoTestMain");
    registerClass(L"ZeltoTestDialog");
    sim_ = makeWindow(L"FS98MAIN", 100, 100, 400, 300);
    dialog_ = makeWindow(L"ZeltoTestDialog", 600, 100, 250, 150);
    // main_ is message-only (HWND_MESSAGE). It receives the hooks' posts but can never be the
    // foreground window.
    main_ = CreateWindowExW(0, L"ZeltoTestMain", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }

  static void TearDownTestSuite() {
    DestroyWindow(main_);
    DestroyWindow(dialog_);
    DestroyWindow(sim_);
  }

  // The order matters: pending messages are drained before the log is cleared, the hider and main_
  // are wired into the exchange before the hooks go in, and sim_ is in front before any test sends
  // input.
  void SetUp() override {
    ASSERT_TRUE(sim_ && dialog_ && main_);
    pumpFor(20);
    g_received.clear();
    ASSERT_EQ(hider_.create(GetModuleHandleW(nullptr), exchange_), 0u);
    exchange_.mainWindow = wordOfWindow(main_);
    state_.setCursorHider(wordOfWindow(hider_.window()));
    // Later tests set the first field to enable wheel zoom, and the second and third to invert
    // look X and Y, as their expectations show.
    state_.setInputSettings({false, false, false, true});
    ASSERT_EQ(installHooks(state_), 0u);
    // A second install must fail with ERROR_ALREADY_INITIALIZED. TearDown uninstalls, so each test
    // installs afresh.
    ASSERT_EQ(installHooks(state_), static_cast<DWORD>(ERROR_ALREADY_INITIALIZED));
    ASSERT_TRUE(bringToFront(sim_));
  }

  void TearDown() override {
    uninstallHooks();
    hider_.destroy();
  }

  // SetForegroundWindow does not take effect at once, so the test pumps messages until the
  // foreground window is the one asked for. It returns false if that never happens.
  static bool bringToFront(HWND window) {
    SetForegroundWindow(window);
    return pumpUntil([window] { return GetForegroundWindow() == window; });
  }

  // What the camera thread does each tick, for the window the test has put in front.
  enum class InFront { Simulator, AnotherProgram };
  // Example traced through the tests: needing focus with sim_ in front publishes sim_ with
  // swallowKeys 1. Needing focus with another program in front publishes 0. Not needing focus with
  // another program in front publishes sim_ with swallowKeys 0.
  void publishFocus(bool needFsFocus, InFront front = InFront::Simulator, bool cameraCommands = true) {
    const FocusFacts facts{wordOfWindow(sim_), front == InFront::Simulator, front == InFront::AnotherProgram};
    const FocusDecision decision = decideInputFocus(facts, needFsFocus);
    exchange_.publish(decision.window, cameraCommands, decision.swallowKeys);
  }

  // exchange_ and system_ are declared before state_, which takes references to both, so they are
  // constructed first.
  InputExchange exchange_;
  Win32HookSystem system_;
  HookState state_{exchange_, system_};
  CursorHider hider_;
  // These windows are shared by every test in the suite.
  static inline HWND sim_ = nullptr;
  static inline HWND dialog_ = nullptr;
  static inline HWND main_ = nullptr;
};

TEST_F(HooksTest, KeysDriveTheMotionWordAndAreSwallowedWhileTheSimulatorIsInFront) {
  publishFocus(true);
  ASSERT_EQ(exchange_.simWindow.load(), wordOfWindow(sim_));
  ASSERT_EQ(exchange_.swallowKeys.load(), 1u);

  sendKey(VK_UP, false, true);
  EXPECT_TRUE(pumpUntil([&] { return exchange_.motion.load() == motion::kForward; }));
  sendKey('A', false);  // unbound: reaches the simulator, and shows the Up arrow would have
  sendKey('A', true);
  sendKey(VK_UP, true, true);
  EXPECT_TRUE(pumpUntil([&] { return countReceived(sim_, WM_KEYUP, 'A') == 1; }));
  EXPECT_EQ(exchange_.motion.load(), 0u);
  EXPECT_EQ(countReceived(sim_, WM_KEYDOWN, 'A'), 1u);
  // The Up arrow is swallowed both ways: neither its key-down nor its key-up reaches sim_.
  EXPECT_EQ(countReceived(sim_, WM_KEYDOWN, VK_UP), 0u);
  EXPECT_EQ(countReceived(sim_, WM_KEYUP, VK_UP), 0u);
}

TEST_F(HooksTest, WithoutNeedingFocusKeysMoveTheCameraAndReachTheApplicationInFront) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::wstring witness(path, length);
  // The witness program is expected next to the test executable. Its folder is everything up to
  // and including the last slash or backslash.
  witness = witness.substr(0, witness.find_last_of(L"\\/") + 1) + L"input_key_witness.exe";
  // main_ is passed in decimal, which the witness reads back with strtoul in base 10.
  std::wstring commandLine = L"\"" + witness + L"\" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(main_));
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(witness.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, &startup, &process))
      << GetLastError();
  HWND witnessWindow = nullptr;
  // The witness's ready message carries its window handle; the loop scans the log until that
  // message has arrived.
  const bool ready = pumpUntil([&] {
    for (const Received& r : g_received)
      if (r.message == kWitnessReady) witnessWindow = reinterpret_cast<HWND>(r.wParam);
    return witnessWindow != nullptr;
  });
  if (ready && bringToFront(witnessWindow)) {
    publishFocus(true, InFront::AnotherProgram);
    EXPECT_EQ(exchange_.simWindow.load(), 0u);  // needing focus: nobody drives the camera
    publishFocus(false, InFront::AnotherProgram);
    EXPECT_EQ(exchange_.simWindow.load(), wordOfWindow(sim_));
    EXPECT_EQ(exchange_.swallowKeys.load(), 0u);

    // Forward motion alone would not prove the key was passed on. The witness must also have
    // reported VK_UP to main_.
    sendKey(VK_UP, false, true);
    EXPECT_TRUE(pumpUntil([&] {
      return exchange_.motion.load() == motion::kForward && countReceived(main_, kWitnessKey, VK_UP) >= 1;
    }));
    sendKey(VK_UP, true, true);
    EXPECT_TRUE(pumpUntil([&] { return exchange_.motion.load() == 0; }));
  } else {
    ADD_FAILURE() << "the witness did not come to the front";
  }
  // Cleanup runs whether or not the test passed. The witness gets WM_CLOSE, then up to 10 seconds
  // to exit before it is terminated, and both handles are closed.
  if (witnessWindow) PostMessageW(witnessWindow, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST_F(HooksTest, MiddleButtonLooksAroundAndHidesThePointer) {
  publishFocus(true);
  SetCursorPos(300, 250);
  pumpFor(100);
  sendMouse(MOUSEEVENTF_MIDDLEDOWN);
  // The hider is a 3-pixel-wide window centred on the pointer: 300 - 1 = 299 and 250 - 1 = 249.
  // Look start is posted once to main_ with wParam 0.
  ASSERT_TRUE(pumpUntil([&] { return state_.lookActive() && IsWindowVisible(hider_.window()); }));
  EXPECT_EQ(exchange_.motion.load(), motion::kMouseLook);
  RECT hiderRect{};
  GetWindowRect(hider_.window(), &hiderRect);
  EXPECT_EQ(hiderRect.left, 299);
  EXPECT_EQ(hiderRect.top, 249);
  EXPECT_EQ(hiderRect.right - hiderRect.left, 3);
  EXPECT_EQ(countReceived(main_, kLookStartMessage, 0), 1u);

  // A relative move of 12 right and 7 down gives positive look deltas while the pointer itself
  // stays put.
  sendMouse(MOUSEEVENTF_MOVE, 12, 7);
  ASSERT_TRUE(pumpUntil([&] { return exchange_.lookX.load() != 0 && exchange_.lookY.load() != 0; }));
  const InputExchange::Taken plain = exchange_.take();
  EXPECT_GT(plain.lookX, 0);
  EXPECT_GT(plain.lookY, 0);
  POINT cursor{};
  GetCursorPos(&cursor);  // every move is swallowed: the pointer stays at the origin
  EXPECT_EQ(cursor.x, 300);
  EXPECT_EQ(cursor.y, 250);

  // With the second and third fields set, the same move yields negative X and Y.
  state_.setInputSettings({false, true, true, true});
  sendMouse(MOUSEEVENTF_MOVE, 12, 7);
  ASSERT_TRUE(pumpUntil([&] { return exchange_.lookX.load() != 0 && exchange_.lookY.load() != 0; }));
  const InputExchange::Taken inverted = exchange_.take();
  EXPECT_LT(inverted.lookX, 0);
  EXPECT_LT(inverted.lookY, 0);

  sendMouse(MOUSEEVENTF_MIDDLEUP);
  EXPECT_TRUE(pumpUntil([&] { return !state_.lookActive() && !IsWindowVisible(hider_.window()); }));
  EXPECT_EQ(exchange_.motion.load(), 0u);
  // The middle button press that started the look never reached sim_.
  EXPECT_EQ(countReceived(sim_, WM_MBUTTONDOWN, MK_MBUTTON), 0u);
}

TEST_F(HooksTest, TwoHalfNotchesFireABoundOneShotCommandOnce) {
  ASSERT_TRUE(state_.table().addKey(kNextViewpoint, {kKeyWheelUp, 0}));
  ASSERT_TRUE(state_.table().addKey(kInteriorViewpoint, {'I', 0}));
  publishFocus(true);
  SetCursorPos(300, 250);
  pumpFor(100);
  // Two half notches of 60 add up to one WHEEL_DELTA, and the test expects exactly one
  // NextViewpoint command from them.
  sendMouse(MOUSEEVENTF_WHEEL, 0, 0, 60);
  sendMouse(MOUSEEVENTF_WHEEL, 0, 0, 60);
  sendKey('I', false);  // a marker after the wheel
  sendKey('I', true);
  // The 'I' command is posted after the wheel's, so once it has arrived the wheel has been
  // handled.
  ASSERT_TRUE(pumpUntil([&] { return countReceived(main_, kCommandMessage, kInteriorViewpoint) == 1; }));
  EXPECT_EQ(countReceived(main_, kCommandMessage, kNextViewpoint), 1u);
  // The wheel is not passed on to sim_ while it is bound to a command.
  EXPECT_EQ(countReceived(sim_, WM_MOUSEWHEEL, 60u << 16), 0u);
}

TEST_F(HooksTest, CaptureOfCtrlUpAndOfCtrlAlone) {
  publishFocus(true);
  ASSERT_TRUE(bringToFront(dialog_));
  // Capture posts kCaptureMessage to dialog_, the window given here.
  state_.beginCapture(wordOfWindow(dialog_));
  sendKey(VK_CONTROL, false);
  sendKey(VK_UP, false, true);
  sendKey(VK_UP, true, true);
  sendKey(VK_CONTROL, true);
  sendKey(VK_CONTROL, false);
  sendKey(VK_CONTROL, true);
  std::vector<std::pair<WPARAM, LPARAM>> captured;
  const bool both = pumpUntil([&] {
    captured.clear();
    for (const Received& r : g_received)
      if (r.window == dialog_ && r.message == kCaptureMessage) captured.push_back({r.wParam, r.lParam});
    return captured.size() >= 2;
  });
  // endCapture is called before the assertion, so it runs even if the assertion ends the test
  // early.
  state_.endCapture();
  ASSERT_TRUE(both) << captured.size() << " captured";
  // Ctrl held with Up gives the Up virtual key (0x26) with kModCtrl. Ctrl pressed and released
  // alone gives kKeyLeftCtrl with no modifiers.
  EXPECT_EQ(captured[0], (std::pair<WPARAM, LPARAM>{0x26, kModCtrl}));
  EXPECT_EQ(captured[1], (std::pair<WPARAM, LPARAM>{kKeyLeftCtrl, 0}));
  EXPECT_EQ(countReceived(dialog_, WM_KEYDOWN, VK_UP), 0u);  // every key is swallowed
  EXPECT_EQ(countReceived(dialog_, WM_KEYDOWN, VK_CONTROL), 0u);
}

TEST_F(HooksTest, TheHiddenPointerComesBackWhenTheCameraCommandsGoOff) {
  publishFocus(true);
  SetCursorPos(300, 250);
  pumpFor(100);
  sendMouse(MOUSEEVENTF_MIDDLEDOWN);
  ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(hider_.window()) != FALSE; }));
  EXPECT_EQ(GetForegroundWindow(), sim_);  // the hider never takes the focus
  publishFocus(true, InFront::Simulator, false);  // no further input: the hider's own check hides it
  EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(hider_.window()); }));
  // The middle button is released, and messages pumped, so the button is not left down for the
  // next test.
  sendMouse(MOUSEEVENTF_MIDDLEUP);
  pumpFor(50);
}

// The cursor hider sits under the pointer while a mouse look runs; the wheel still counts as turned
// over the simulator.
TEST_F(HooksTest, TheWheelZoomsDuringAMouseLook) {
  state_.setInputSettings({true, false, false, true});
  publishFocus(true);
  SetCursorPos(300, 250);
  pumpFor(100);
  sendMouse(MOUSEEVENTF_MIDDLEDOWN);
  ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(hider_.window()) != FALSE; }));
  const std::int32_t before = exchange_.zoom.load();
  sendMouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
  // The zoom adds up the raw delta, so one notch moves it by exactly 120.
  EXPECT_TRUE(pumpUntil([&] { return exchange_.zoom.load() == before + WHEEL_DELTA; })) << exchange_.zoom.load();
  sendMouse(MOUSEEVENTF_MIDDLEUP);
  pumpFor(50);
}

// "Zoom with wheel" takes the wheel over the simulator while the pointer shows the system arrow;
// over another cursor (a control of the simulator with its own) the wheel is the simulator's. On
// Windows the system arrow is one handle in every program; Wine gives each process its own, so
// the window here is this process's, whose arrow is the very handle the hooks compare with.
TEST_F(HooksTest, TheWheelZoomsOverTheArrowAndIsPassedOnOverAnotherCursor) {
  state_.setInputSettings({true, false, false, true});
  publishFocus(true);
  // Only the system arrow lets the wheel zoom. With the text cursor or the hand, the wheel is
  // passed to sim_.
  const struct {
    const char* name;
    LPCWSTR cursor;
    bool zooms;
  } cases[] = {{"the arrow", IDC_ARROW, true}, {"a text cursor", IDC_IBEAM, false}, {"a hand", IDC_HAND, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HCURSOR cursor = LoadCursorW(nullptr, c.cursor);
    // Changing the class cursor of sim_ changes what the pointer shows over it.
    SetClassLongPtrW(sim_, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursorPos(300, 250);
    sendMouse(MOUSEEVENTF_MOVE, 1, 0);  // the window sets its class's cursor as the pointer moves
    ASSERT_TRUE(pumpUntil([&] {
      CURSORINFO info{sizeof info};
      return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) && info.hCursor == cursor;
    })) << "the pointer shows the cursor";
    // The log is cleared for each case so only this case's wheel and marker are counted.
    g_received.clear();
    const std::int32_t before = exchange_.zoom.load();
    sendMouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
    sendKey('I', false);  // a marker after the wheel
    sendKey('I', true);
    // 'I' reaches sim_ after the wheel event, so by then the wheel has been either consumed or
    // passed on.
    ASSERT_TRUE(pumpUntil([&] { return countReceived(sim_, WM_KEYUP, 'I') == 1; }));
    EXPECT_EQ(exchange_.zoom.load(), before + (c.zooms ? WHEEL_DELTA : 0));
    EXPECT_EQ(countReceived(sim_, WM_MOUSEWHEEL, WHEEL_DELTA << 16), c.zooms ? 0u : 1u) << "passed on";
  }
  // The class outlives this test, so the arrow is put back for the tests that follow.
  SetClassLongPtrW(sim_, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)));
}

// Wine reports injected absolute moves to raw input as relative motion, so only the window's
// life is checked here; the absolute-pointer rule is covered by the portable tests.
TEST_F(HooksTest, TheRawInputWindowLivesWhileTheHooksAreInstalled) {
  // The raw-input window is message-only and is found by its class name.
  EXPECT_NE(FindWindowExW(HWND_MESSAGE, nullptr, L"Zelto.RawMouse", nullptr), nullptr);
  uninstallHooks();
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"Zelto.RawMouse", nullptr), nullptr);
  uninstallHooks();  // harmless twice
  // The hooks are reinstalled so that TearDown's uninstall has something to remove.
  EXPECT_EQ(installHooks(state_), 0u);
}

}  // namespace
}  // namespace zelto::input
