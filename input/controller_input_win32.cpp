// The controller thread: one pass every 10 ms until the stop event is signalled.
#include <windows.h>

#include "input/controller_directinput_win32.h"
#include "input/controller_input.h"
#include "input/controller_loop.h"
#include "input/controller_xinput_win32.h"

namespace zelto::input {

// Gives CreateThread a plain function that forwards to the private runThread.
struct ControllerThreadEntry {
  static DWORD WINAPI run(void* self) {
    static_cast<ControllerInput*>(self)->runThread();
    return 0;
  }
};

void ControllerInput::runThread() {
  XInputSource xinput;
  DirectInputSource directInput(static_cast<HINSTANCE>(instanceHandle_),
                                static_cast<HWND>(mainWindow_), xinput.available());
  ControllerSource* sources[] = {&xinput, &directInput};
  ControllerLoop loop(*this, *host_, sources);
  // The first pass runs at once. The wait both paces the passes and ends the loop as soon as
  // stopEvent_ is set.
  do {
    loop.runPass(GetTickCount());
  } while (WaitForSingleObject(stopEvent_, kControllerPollMs) == WAIT_TIMEOUT);
  loop.finish();
  // The sources release their devices, DirectInput and the XInput library on the way out.
}

bool ControllerInput::start(void* instanceHandle, void* mainWindow, ControllerHost& host,
                            std::uint32_t& systemError) {
  systemError = 0;
  // A running thread counts as success, and the new arguments are ignored.
  if (thread_) return true;
  // A manual-reset event stays signalled once set, so the thread's wait sees it however late it
  // arrives.
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!stopEvent_) {
    systemError = GetLastError();
    return false;
  }
  // These fields are set before CreateThread because the new thread reads them immediately.
  host_ = &host;
  instanceHandle_ = instanceHandle;
  mainWindow_ = mainWindow;
  thread_ = CreateThread(nullptr, 0, ControllerThreadEntry::run, this, 0, nullptr);
  if (!thread_) {
    systemError = GetLastError();
    CloseHandle(stopEvent_);
    stopEvent_ = nullptr;
    return false;
  }
  return true;
}

void ControllerInput::stop() {
  if (!thread_) return;
  SetEvent(stopEvent_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(stopEvent_);
  thread_ = nullptr;
  stopEvent_ = nullptr;
}

ControllerInput::~ControllerInput() { stop(); }

}  // namespace zelto::input
