// Stand-in XInput: four scripted pads. A test sets each pad's state (or unplugs it) through
// ZeltoStubSetPad and reads how often each user was asked for its state.
#include <windows.h>
#include <xinput.h>

namespace {

struct Pad {
  bool connected = false;
  XINPUT_STATE state{};
  LONG getStateCalls = 0;
};

constexpr DWORD kUsers = 4;
Pad gPads[kUsers];
SRWLOCK gLock = SRWLOCK_INIT;

}  // namespace

extern "C" {

DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
  if (user >= kUsers || !state) return ERROR_BAD_ARGUMENTS;
  AcquireSRWLockExclusive(&gLock);
  Pad& pad = gPads[user];
  ++pad.getStateCalls;
  const bool connected = pad.connected;
  if (connected) *state = pad.state;
  ReleaseSRWLockExclusive(&gLock);
  return connected ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}

DWORD WINAPI XInputSetState(DWORD user, XINPUT_VIBRATION*) {
  if (user >= kUsers) return ERROR_BAD_ARGUMENTS;
  AcquireSRWLockShared(&gLock);
  const bool connected = gPads[user].connected;
  ReleaseSRWLockShared(&gLock);
  return connected ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}

DWORD WINAPI XInputGetCapabilities(DWORD user, DWORD, XINPUT_CAPABILITIES* capabilities) {
  if (user >= kUsers || !capabilities) return ERROR_BAD_ARGUMENTS;
  AcquireSRWLockShared(&gLock);
  const bool connected = gPads[user].connected;
  ReleaseSRWLockShared(&gLock);
  if (!connected) return ERROR_DEVICE_NOT_CONNECTED;
  *capabilities = XINPUT_CAPABILITIES{};
  capabilities->Type = XINPUT_DEVTYPE_GAMEPAD;
  capabilities->SubType = XINPUT_DEVSUBTYPE_GAMEPAD;
  return ERROR_SUCCESS;
}

void WINAPI XInputEnable(BOOL) {}

// Plugs pad `user` in or out; a non-null `pad` becomes its state.
void WINAPI ZeltoStubSetPad(DWORD user, BOOL connected, const XINPUT_GAMEPAD* pad) {
  if (user >= kUsers) return;
  AcquireSRWLockExclusive(&gLock);
  Pad& target = gPads[user];
  target.connected = connected != FALSE;
  if (pad) {
    target.state.Gamepad = *pad;
    ++target.state.dwPacketNumber;
  }
  ReleaseSRWLockExclusive(&gLock);
}

LONG WINAPI ZeltoStubGetStateCalls(DWORD user) {
  if (user >= kUsers) return -1;
  AcquireSRWLockShared(&gLock);
  const LONG calls = gPads[user].getStateCalls;
  ReleaseSRWLockShared(&gLock);
  return calls;
}

}  // extern "C"
