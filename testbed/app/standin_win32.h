// fs9.exe, the simulator stand-in: loads its libraries and the modules, opens its window, and
// runs a frame about 60 times a second: scenario commands, the scripted flight, the camera
// stages, the trace row and the picture. Everything runs on the UI thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "testbed/app/aircraft_record_win32.h"
#include "testbed/app/event_log_win32.h"
#include "testbed/app/frame_win32.h"
#include "testbed/app/libraries_win32.h"
#include "testbed/app/main_window_win32.h"
#include "testbed/app/other_window_win32.h"
#include "testbed/core/flight_model.h"
#include "testbed/core/options.h"
#include "testbed/core/scenario.h"

namespace zelto::testbed {

// Exit codes.
inline constexpr int kExitQuit = 0;
inline constexpr int kExitStartFailed = 1;
inline constexpr int kExitBadArguments = 2;

// The aircraft loaded at start, below Aircraft\.
inline constexpr char kDefaultAircraft[] = "socata_tb9";

class StandIn {
 public:
  explicit StandIn(HINSTANCE instance);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  int run(const StandInOptions& options);

 private:
  int startUp(const StandInOptions& options);
  void loop();
  void frameIfDue();
  void frame(double dtSeconds);
  void runViews();
  void finishLoadingIfDue();
  void logNewSiteFaults(std::uint32_t faults);
  void writeTrace(const CameraFrame& camera);
  void render(const CameraFrame& camera);
  void shutDown();

  // scenario_commands_win32.cpp
  void execute(const ScenarioCommand& command);
  void selectView(std::uint32_t mode);
  std::uint8_t* currentView() const;
  void setUndocked(bool open, std::uint32_t mode);
  void makeCurrent(bool undocked);
  void startLoading(double seconds);
  void loadAircraft(const std::string& folder);
  void fitEngines(const std::string& folder);
  void pickMenuEntry(const ScenarioCommand& command);
  bool pickThroughKeyboard(int menu, unsigned commandId);
  void onMenuCommand(unsigned commandId);

  HINSTANCE instance_;
  std::wstring folder_;  // fs9.exe's folder, no trailing separator
  EventLog log_;
  SimulatorLibraries libraries_{log_};
  AircraftRecord aircraft_;
  MainWindow window_;
  OtherWindow other_;
  FrameStages stages_;
  WindowControls controls_;
  std::uint8_t* view_ = nullptr;
  std::uint8_t* undocked_ = nullptr;  // the undocked view while it is open
  bool undockedCurrent_ = false;
  CameraFrame camera_, undockedCamera_;  // the last frame's
  std::string aircraftFolder_;         // loaded, below Aircraft\; empty when none
  double loadingUntil_ = -1;           // simulated seconds; a flight loads until then
  double framesPerSecond_ = 60;
  FlightModel flight_;
  std::optional<ScenarioClock> scenario_;
  std::FILE* trace_ = nullptr;
  std::string windowCaption_;
  std::uint32_t loggedSiteFaults_ = 0;
  void (*declareUnknown_)(const char* name) = nullptr;  // SIM1.DLL
  // SIM1.DLL: the variables it serves, in the table's order and units.
  void (*updateSim1Variables_)(const double* values, int count) = nullptr;

  LARGE_INTEGER frequency_{};
  LONGLONG lastFrameCounter_ = 0;
  LONGLONG cameraCounter_ = 0;  // when this frame's eye was placed (the trace's clock)
  LONGLONG stagesCounts_ = 0;   // how long its camera stages took
  LONGLONG nextFrameCounter_ = 0;
  double simSeconds_ = 0;
  bool firstFrame_ = true;
  bool inFrame_ = false;
  bool quit_ = false;
};

}  // namespace zelto::testbed
