// The controller thread's Windows side under Wine: XInput through the project's stand-in
// library installed in the prefix's system folder, DirectInput 8 as Wine provides it.
#include <windows.h>
#include <xinput.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/safe_library_win32.h"
#include "input/controller_directinput_win32.h"
#include "input/controller_host_win32.h"
#include "input/controller_input.h"
#include "input/controller_xinput_win32.h"
#include "tests/support/xinput_stub_install_win32.h"

namespace zelto::input {
namespace {

using test::SetPadFn;
using test::XInputStubInstall;

using GetStateCallsFn = LONG(WINAPI*)(DWORD);

class ControllerWin32Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { install_ = new XInputStubInstall; }
  static void TearDownTestSuite() {
    delete install_;
    install_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(install_->installed());
    stub_ = loadSystemLibrary(L"xinput1_4.dll");
    ASSERT_NE(nullptr, stub_);
    setPad_ = reinterpret_cast<SetPadFn>(
        reinterpret_cast<void*>(GetProcAddress(stub_, "ZeltoStubSetPad")));
    getStateCalls_ = reinterpret_cast<GetStateCallsFn>(
        reinterpret_cast<void*>(GetProcAddress(stub_, "ZeltoStubGetStateCalls")));
    ASSERT_NE(nullptr, setPad_) << "the system folder's xinput1_4.dll is not the stand-in";
    ASSERT_NE(nullptr, getStateCalls_);
    for (DWORD user = 0; user < 4; ++user) setPad_(user, FALSE, nullptr);
  }
  void TearDown() override {
    if (stub_) FreeLibrary(stub_);
  }

  static XInputStubInstall* install_;
  HMODULE stub_ = nullptr;
  SetPadFn setPad_ = nullptr;
  GetStateCallsFn getStateCalls_ = nullptr;
};
XInputStubInstall* ControllerWin32Test::install_ = nullptr;

TEST_F(ControllerWin32Test, SafeLoaderLooksOnlyInTheSystemFolder) {
  // The stub also lies beside this program under its own name; from there it is not taken.
  EXPECT_EQ(nullptr, loadSystemLibrary(L"zelto_xinput_stub.dll"));
  HMODULE kernel = loadSystemLibrary(L"kernel32.dll");
  EXPECT_NE(nullptr, kernel);
  if (kernel) FreeLibrary(kernel);
}

TEST_F(ControllerWin32Test, XInputPadsAreProbedPolledAndDropped) {
  XInputSource source;
  ASSERT_TRUE(source.available());

  XINPUT_GAMEPAD pad{};
  pad.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT;
  pad.sThumbLY = 32767;
  pad.bRightTrigger = 255;
  setPad_(2, TRUE, &pad);

  std::vector<ControllerDevice> devices;
  source.poll(devices);
  EXPECT_TRUE(devices.empty());  // not probed yet
  source.enumerate();
  source.poll(devices);
  ASSERT_EQ(1u, devices.size());
  EXPECT_TRUE(devices[0].isXInputPad());
  EXPECT_EQ(2, devices[0].instance);
  EXPECT_TRUE(devices[0].down[0]);
  EXPECT_TRUE(devices[0].down[128 + 3]);
  EXPECT_DOUBLE_EQ(-1.0, devices[0].axisValue[1]);
  EXPECT_DOUBLE_EQ(1.0, devices[0].axisValue[5]);

  // A pass asks only the connected pad; the probe asks only the others.
  const LONG absentBefore = getStateCalls_(0);
  const LONG presentBefore = getStateCalls_(2);
  devices.clear();
  source.poll(devices);
  EXPECT_EQ(absentBefore, getStateCalls_(0));
  EXPECT_EQ(presentBefore + 1, getStateCalls_(2));
  source.enumerate();
  EXPECT_EQ(absentBefore + 1, getStateCalls_(0));
  EXPECT_EQ(presentBefore + 1, getStateCalls_(2));

  // Unplugged: dropped at the next read, and not asked again until the next probe.
  setPad_(2, FALSE, nullptr);
  devices.clear();
  source.poll(devices);
  EXPECT_TRUE(devices.empty());
  const LONG afterDrop = getStateCalls_(2);
  source.poll(devices);
  EXPECT_EQ(afterDrop, getStateCalls_(2));
}

// Wine's own XInput runs a thread of its own inside the library: unloaded when the controller
// thread ended, the library went from under that thread and Zelto.exe crashed at exit.
TEST_F(ControllerWin32Test, TheXInputLibraryStaysLoadedAfterItsSource) {
  FreeLibrary(stub_);  // the source's reference is the only one left
  stub_ = nullptr;
  {
    XInputSource source;
    ASSERT_TRUE(source.available());
    source.enumerate();
  }
  EXPECT_NE(nullptr, GetModuleHandleW(L"xinput1_4.dll"));
}

TEST_F(ControllerWin32Test, DirectInputStartsAndFindsNoControllersUnderWine) {
  DirectInputSource source(GetModuleHandleW(nullptr), GetDesktopWindow(), true);
  EXPECT_TRUE(source.available());
  source.enumerate();
  std::vector<ControllerDevice> devices;
  source.poll(devices);
  EXPECT_TRUE(devices.empty());
}

// Pumps this thread's messages until `done` holds (or a generous limit passes).
template <typename Done>
bool pumpUntil(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (!done()) Sleep(5);
  }
  return done();
}

std::vector<std::pair<UINT, WPARAM>> gReceived;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kCommandMessage || message == kViewpointMessage) {
    gReceived.push_back({message, wParam});
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(ControllerWin32Test, TheThreadTurnsAPadIntoMessagesStateAndDevices) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = recordingProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"Zelto.ControllerTest";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  gReceived.clear();

  ControllerBindings bindings;
  // With Alt held: the hooks swallowed it, so only the exchange knows.
  ASSERT_TRUE(bindings.lists.addButton(kNextViewpoint, {0, 0, 0, 0, kModAlt}));  // A
  ASSERT_TRUE(bindings.lists.addButton(kMouseLook, {0, 0, 0, 4, kModAlt}));      // left bumper
  bindings.viewpoints = {{{0, 0, 0, 0, kModAlt}, 17}};
  AxisBinding stick;
  stick.axis = 0;  // left stick left/right
  stick.modifiers = kModAlt;
  ASSERT_TRUE(bindings.lists.addAxis(kAxisLeftRight, stick));

  XINPUT_GAMEPAD pad{};
  pad.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_LEFT_SHOULDER;
  pad.sThumbLX = 32767;
  setPad_(0, TRUE, &pad);

  InputExchange exchange;
  const auto windowWord = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
  exchange.mainWindow = windowWord;
  exchange.publish(windowWord, /*cameraCommandsOn=*/true, /*swallow=*/true);  // all commands
  exchange.heldModifiers = kModAlt;
  ControllerInput controllers;
  ExchangeControllerHost host(exchange);
  controllers.updateBindings(bindings);
  std::uint32_t error = 1;
  ASSERT_TRUE(controllers.start(GetModuleHandleW(nullptr), window, host, error));
  EXPECT_EQ(0u, error);
  EXPECT_TRUE(controllers.start(GetModuleHandleW(nullptr), window, host, error));  // running

  EXPECT_TRUE(pumpUntil([] { return gReceived.size() >= 2; }));
  const std::vector<std::pair<UINT, WPARAM>> expected = {{kCommandMessage, kNextViewpoint},
                                                         {kViewpointMessage, 17}};
  EXPECT_EQ(expected, gReceived);
  const ControllerState state = controllers.readState();
  EXPECT_EQ(motion::kMouseLook, state.motion);
  EXPECT_DOUBLE_EQ(1.0, state.axis[kAxisLeftRight]);
  EXPECT_EQ(motion::kMouseLook, exchange.lookFromController.load());
  const std::vector<ControllerDevice> devices = controllers.readDevices();
  ASSERT_EQ(1u, devices.size());
  EXPECT_TRUE(devices[0].isXInputPad());

  // The pad goes away: its buttons are released and it leaves the list.
  setPad_(0, FALSE, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return controllers.readDevices().empty(); }));
  EXPECT_TRUE(pumpUntil([&] { return exchange.lookFromController.load() == 0; }));
  EXPECT_EQ(ControllerState{}, controllers.readState());

  setPad_(0, TRUE, &pad);  // back within the 2 s probe, then stopped
  EXPECT_TRUE(pumpUntil([&] { return controllers.readDevices().size() == 1; }));
  controllers.stop();
  EXPECT_EQ(ControllerState{}, controllers.readState());
  EXPECT_TRUE(controllers.readDevices().empty());
  EXPECT_EQ(0u, exchange.lookFromController.load());

  DestroyWindow(window);
  UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

}  // namespace
}  // namespace zelto::input
