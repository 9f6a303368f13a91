#include "input/controller_xinput_win32.h"

#include <xinput.h>

#include "app/safe_library_win32.h"

namespace zelto::input {
namespace {

// Newest first; the last one ships with every Windows since Vista.
constexpr const wchar_t* kLibraryNames[] = {L"xinput1_4.dll", L"xinput1_3.dll",
                                            L"xinput9_1_0.dll"};

XInputPadReading readingOf(const XINPUT_GAMEPAD& pad) {
  return {pad.wButtons, pad.bLeftTrigger, pad.bRightTrigger, pad.sThumbLX,
          pad.sThumbLY, pad.sThumbRX,     pad.sThumbRY};
}

}  // namespace

XInputSource::XInputSource() {
  for (const wchar_t* name : kLibraryNames) {
    HMODULE library = loadSystemLibrary(name);
    if (!library) continue;
    if (resolveFunction(library, "XInputGetState", getState_)) {
      library_ = library;
      return;
    }
    FreeLibrary(library);
  }
}

// The XInput library stays loaded until the process ends: an XInput implementation may keep a
// thread of its own running inside the library (Wine's does), and unloading the library under
// it ends the program with an access violation at shutdown.
XInputSource::~XInputSource() = default;

void XInputSource::enumerate() {
  if (!getState_) return;
  for (DWORD user = 0; user < kXInputUserCount; ++user) {
    if (connected_[user]) continue;
    XINPUT_STATE state{};
    connected_[user] = getState_(user, &state) == ERROR_SUCCESS;
  }
}

void XInputSource::poll(std::vector<ControllerDevice>& devices) {
  if (!getState_) return;
  for (DWORD user = 0; user < kXInputUserCount; ++user) {
    if (!connected_[user]) continue;
    XINPUT_STATE state{};
    if (getState_(user, &state) != ERROR_SUCCESS) {
      connected_[user] = false;  // probed again at the next enumeration
      continue;
    }
    fillXInputDevice(user, readingOf(state.Gamepad), devices.emplace_back());
  }
}

}  // namespace zelto::input
