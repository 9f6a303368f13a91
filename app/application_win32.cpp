/*
 * Builds every part of the running program, allows one instance only, requires an elevated process
 * on Vista or later, and then drives start-up, the message loop and shutdown. run() does each
 * check before starting the parts, calls start() for each start step through the sequence in
 * start_sequence.h, and calls stopParts on both the failure path and the normal exit. GDI+ is
 * started in the constructor, but its failure is reported only when the main-window step runs.
 */
#include "common/performance_counter_win32.h"
#include "app/application_win32.h"

#include <objidl.h>
#include <gdiplus.h>

#include "app/fault_injection.h"
#include "app/log.h"
#include "common/process_names.h"
#include "common/utf8.h"
#include "resources/strings.h"

namespace zelto {
namespace {

// String resource identifiers passed to stringText.
constexpr unsigned kTitleText = 103;
constexpr unsigned kAlreadyRunningText = 200;
constexpr unsigned kNotElevatedText = 201;

void showMessageBox(const std::wstring& text, UINT icon) {
  MessageBoxW(nullptr, text.c_str(), std::wstring(stringText(kTitleText)).c_str(), icon);
}

bool isVistaOrLater() {
  // Only the major version is compared, so any version 6 or later passes.
  OSVERSIONINFOEXW version{sizeof version};
  version.dwMajorVersion = 6;
  const DWORDLONG condition = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&version, VER_MAJORVERSION, condition) != FALSE;
}

// A token that cannot be read counts as not elevated.
bool isElevated() {
  if (faultInjected("not-elevated")) return false;
  HANDLE token = nullptr;
  // A token that cannot be opened counts as not elevated.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool read = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != FALSE;
  CloseHandle(token);
  return read && elevation.TokenIsElevated != 0;
}

// Keeps only the low 32 bits of the window handle.
std::uint32_t wordOf(HWND window) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)); }

}  // namespace

Application::Application(HINSTANCE instance)
    : instance_(instance),
      simulatorLink_(simulatorSystem_, secondsPerCounterTick()),
      mainWindow_(instance, cameraEngine_, exchange_, hookState_, controllerInput_, *this, headTracking_) {
  // An injected fault leaves the token at 0, so the main-window step later fails with this error.
  if (faultInjected("gdiplus")) {
    gdiplus_.error = kInjectedFaultError;
    return;
  }
  Gdiplus::GdiplusStartupInput input;  // version 1, with GDI+'s own background thread
  if (Gdiplus::GdiplusStartup(&gdiplus_.token, &input, nullptr) != Gdiplus::Ok) {
    gdiplus_.token = 0;
    gdiplus_.error = GetLastError();
  }
}

Application::GdiplusSession::~GdiplusSession() {
  if (token) Gdiplus::GdiplusShutdown(token);
}

Application::~Application() { input::uninstallHooks(); }

int Application::run(bool startedBySimulator, int showCommand) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
  // A second instance still gets a handle to the existing mutex, so it must be closed; a start by
  // the simulator exits without a message.
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!startedBySimulator) showMessageBox(std::wstring(stringText(kAlreadyRunningText)), MB_ICONINFORMATION);
    if (mutex) CloseHandle(mutex);
    return 0;
  }

  const bool vistaOrLater = isVistaOrLater();
  // Elevation is checked only on Vista or later; on earlier versions it is logged as not elevated.
  const bool elevated = vistaOrLater && isElevated();
  if (vistaOrLater && !elevated) {
    showMessageBox(std::wstring(stringText(kNotElevatedText)), MB_ICONERROR);
    CloseHandle(mutex);
    return 1;
  }

  showCommand_ = showCommand;
  // stopParts runs even when a step fails, before the mutex is released.
  if (std::optional<StartFailure> failure = startParts(*this)) {
    reportStartFailure(*failure);
    stopParts(*this);
    CloseHandle(mutex);
    return 1;
  }
  logf("Zelto started%s (built %s), Windows %s, %s", startedBySimulator ? " by FS" : "", __DATE__,
       vistaOrLater ? "Vista or later" : "XP", elevated ? "elevated" : "not elevated");

  const int exitCode = runMessageLoop();

  // Head tracking is stopped before the parts are torn down.
  headTracking_.stop();
  stopParts(*this);
  logf("Zelto stopped");
  // The log is closed after the last line is written to it.
  closeLog();
  CloseHandle(mutex);
  return exitCode;
}

int Application::runMessageLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // WM_QUIT ends the loop with the code posted with it; -1 from GetMessageW is an error and
    // exits with 1.
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Application::reportStartFailure(const StartFailure& failure) {
  const std::wstring message =
      formatString(startFailureMessageId(failure.step), static_cast<unsigned long>(failure.systemError));
  logf("Start-up error: %s", toUtf8(message).c_str());
  // The error is shown in the main window once that window exists, and in a message box before
  // then.
  if (mainWindow_.handle())
    mainWindow_.showError(message);
  else
    showMessageBox(message, MB_ICONERROR);
}

bool Application::start(StartStep step, std::uint32_t& systemError) {
  // A fault injected under the step's name fails the step before it runs.
  if (faultInjected(startStepName(step))) {
    systemError = kInjectedFaultError;
    return false;
  }
  return startStep(step, systemError);
}

bool Application::startStep(StartStep step, std::uint32_t& systemError) {
  DWORD error = 0;
  switch (step) {
    case StartStep::MainWindow:
      // The main window is refused when GDI+ did not start, reporting GDI+'s own error.
      if (!gdiplus_.token) {
        systemError = gdiplus_.error;
        return false;
      }
      if (!mainWindow_.create(showCommand_, error)) break;
      return true;
    case StartStep::CursorHider:
      error = cursorHider_.create(instance_, exchange_);
      if (error) break;
      hookState_.setCursorHider(wordOf(cursorHider_.window()));
      return true;
    case StartStep::Hooks:
      error = input::installHooks(hookState_);
      if (error) break;
      return true;
    case StartStep::ControllerThread:
      // This step sets systemError itself and skips the shared error path below.
      return controllerInput_.start(instance_, mainWindow_.handle(), controllerHost_, systemError);
    case StartStep::CameraThread:
      if (cameraEngine_.start()) return true;
      // The error code is taken from GetLastError right after the failed start.
      error = GetLastError();
      break;
  }
  // Every case that reaches this line after break reports the error it collected.
  systemError = error;
  return false;
}

void Application::uninstallHooks() { input::uninstallHooks(); }

void Application::stopControllerThread() { controllerInput_.stop(); }

void Application::stopCameraThread() { cameraEngine_.stop(); }

LinkReport Application::linkReport() {
  const auto status = cameraEngine_.readSimulatorStatus();
  return {status.simState, status.moduleState};
}

std::wstring Application::simulatorFolder() { return cameraEngine_.readSimulatorFolder(); }

}  // namespace zelto
