// The application object: owns every part of the running program, in the order they are built,
// and drives start-up, the message loop and shutdown on the UI thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/camera_input_port.h"
#include "app/head_tracking_win32.h"
#include "app/main_window_win32.h"
#include "app/start_sequence.h"
#include "camera/camera_engine.h"
#include "common/performance_counter_win32.h"
#include "input/controller_host_win32.h"
#include "input/controller_input.h"
#include "input/cursor_hider_win32.h"
#include "input/hook_state.h"
#include "input/hooks_win32.h"
#include "input/input_exchange.h"
#include "simlink/simulator_link.h"
#include "simlink/simulator_link_port.h"
#include "simlink/simulator_system_win32.h"

namespace zelto {

class Application final : private StartParts, private LinkReportSource {
 public:
  // Starts GDI+ (a failure shows later as the main window's failure).
  explicit Application(HINSTANCE instance);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // Everything from the single-instance check to the end of shutdown; returns the exit code.
  int run(bool startedBySimulator, int showCommand);

 private:
  // StartParts.
  bool start(StartStep step, std::uint32_t& systemError) override;
  void uninstallHooks() override;
  void stopControllerThread() override;
  void stopCameraThread() override;
  bool startStep(StartStep step, std::uint32_t& systemError);

  // LinkReportSource.
  LinkReport linkReport() override;
  std::wstring simulatorFolder() override;

  void reportStartFailure(const StartFailure& failure);
  static int runMessageLoop();

  // Shut down last, after every window that may draw with it.
  struct GdiplusSession {
    ULONG_PTR token = 0;  // 0 when GDI+ did not start
    std::uint32_t error = 0;
    ~GdiplusSession();
  };

  HINSTANCE instance_;
  GdiplusSession gdiplus_;
  input::InputExchange exchange_;
  input::ExchangeControllerHost controllerHost_{exchange_};
  input::ControllerInput controllerInput_;
  // The camera engine and the simulator link it drives (touched only by the camera thread).
  Win32SimulatorSystem simulatorSystem_;
  SimulatorLink simulatorLink_;
  SimulatorLinkPort simulatorPort_{simulatorLink_};
  ExchangeInputPort cameraInput_{exchange_, controllerInput_};
  camera::CameraEngine cameraEngine_{simulatorPort_, cameraInput_, secondsPerCounterTick(), &counterNow};
  HeadTracking headTracking_{cameraEngine_};
  input::CursorHider cursorHider_;
  input::Win32HookSystem hookSystem_;
  input::HookState hookState_{exchange_, hookSystem_};
  int showCommand_ = SW_SHOWNORMAL;
  MainWindow mainWindow_;
};

}  // namespace zelto
