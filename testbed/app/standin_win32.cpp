#include "testbed/app/standin_win32.h"

#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "common/path.h"
#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "common/utf8.h"
#include "common/whole_file.h"
#include "testbed/core/flight_variables.h"
#include "testbed/core/scene.h"
#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"
#include "testbed/core/site_faults.h"
#include "testbed/core/trace.h"
#include "testbed/core/view_object.h"
#include "testbed/core/wireframe.h"

namespace zelto::testbed {
namespace {

// frame splits a longer frame into steps of at most this length.
constexpr double kMaxStepSeconds = 0.1;     // the flight's longest integration step
// Caps dt, so after a 30 s pause the frame advances 5 s.
constexpr double kMaxCatchUpSeconds = 5.0;  // a frame after a longer pause (a debugger) skips the rest
// 1 MiB: readWholeFile rejects a larger scenario and startUp fails with bad arguments.
constexpr std::size_t kMaxScenarioBytes = 1 << 20;

std::wstring programFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // Fails to "." when the path is unavailable or fills the buffer and may be cut off.
  if (n == 0 || n >= MAX_PATH) return L".";
  std::wstring folder(path, n);
  // Drops the file name; with no backslash find_last_of gives npos and the whole path is kept.
  return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace

StandIn::StandIn(HINSTANCE instance)
    : instance_(instance), folder_(programFolder()), flight_(standInScene().groundElevationMetres) {
  const Runway& r = standInScene().runway;
  flight_.place(r.threshold, r.headingDeg);
}

StandIn::~StandIn() { shutDown(); }

int StandIn::run(const StandInOptions& options) {
  // kExitQuit doubles as startUp's success value; any other value is the exit code to return.
  const int status = startUp(options);
  if (status != kExitQuit) {
    // Also run after a failed start, so whatever was opened before the failure is closed.
    shutDown();
    return status;
  }
  loop();
  shutDown();
  return kExitQuit;
}

int StandIn::startUp(const StandInOptions& options) {
  // The log comes first so every later failure can be written to it.
  if (!log_.open(options.logPath)) return kExitBadArguments;
  if (!options.scenarioPath.empty()) {
    std::vector<std::uint8_t> bytes;
    if (readWholeFile(options.scenarioPath, kMaxScenarioBytes, bytes) != FileReadStatus::Read) {
      log_.line("Scenario %s unreadable", toUtf8(options.scenarioPath).c_str());
      return kExitBadArguments;
    }
    ScenarioParse parse = parseScenario({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!parse.ok) {
      log_.line("Scenario line %d: %s", parse.errorLine, parse.error.c_str());
      return kExitBadArguments;
    }
    log_.line("Scenario with %u commands", static_cast<unsigned>(parse.commands.size()));
    // The helper is started only for scenarios with a Focus command, before the first frame, so a
    // later "focus other" does not wait for it.
    const bool changesFocus = std::any_of(parse.commands.begin(), parse.commands.end(),
                                          [](const ScenarioCommand& c) { return c.kind == CommandKind::Focus; });
    if (changesFocus && !other_.prepare(folder_)) log_.line("The other window could not be started");
    scenario_.emplace(std::move(parse.commands));
  }
  if (!options.tracePath.empty()) {
    trace_ = _wfopen(options.tracePath.c_str(), L"wb");
    if (trace_ == nullptr) return kExitBadArguments;
    // The header goes out at once and each row is flushed, so a crashed run leaves a readable
    // trace.
    std::fputs(traceHeader().c_str(), trace_);
    std::fflush(trace_);
  }

  // The handlers capture this, so the window must not call them after the StandIn is gone;
  // shutDown destroys the window before that.
  MainWindow::Handlers handlers;
  handlers.menuCommand = [this](unsigned id) { onMenuCommand(id); };
  handlers.closeRequested = [this] { quit_ = true; };
  handlers.timer = [this] { frameIfDue(); };
  if (!window_.create(instance_, joinPath(folder_, sim::kLanguageLibrary), handlers)) {
    log_.line("Main window not created (error %lu)", GetLastError());
    return kExitStartFailed;
  }
  // The aircraft record is handed to the libraries before aircraft are loaded; any failure here
  // ends the start with kExitStartFailed.
  if (!libraries_.loadLibraries(folder_, {aircraft_.record()}) || !resolveFrameStages(libraries_, &stages_) ||
      !resolveWindowControls(libraries_, &controls_)) {
    return kExitStartFailed;
  }
  // Either export may be absent and stays null; execute and frame check before calling.
  declareUnknown_ = reinterpret_cast<void (*)(const char*)>(
      reinterpret_cast<void*>(libraries_.libraryExport(sim::kSim1Dll, "DeclareUnknownVariable")));
  updateSim1Variables_ = reinterpret_cast<decltype(updateSim1Variables_)>(
      reinterpret_cast<void*>(libraries_.libraryExport(sim::kSim1Dll, "Sim1UpdateVariables")));
  libraries_.loadModules(joinPath(folder_, sim::kModulesFolder));
  // A scenario that chooses the aircraft (or none) at 0 s starts without the default one.
  const bool choosesAircraft = scenario_ && scenario_->choosesAircraftAtStart();
  if (!choosesAircraft) loadAircraft(kDefaultAircraft);
  libraries_.start();
  // Until this is set frameIfDue does nothing, so timer messages during startup run no frame.
  view_ = stages_.mainView();
  log_.line("Started with %u modules", static_cast<unsigned>(libraries_.moduleCount()));
  QueryPerformanceFrequency(&frequency_);
  return kExitQuit;
}

void StandIn::loop() {
  // Asks for 1 ms timer resolution so the wait below ends close to the next frame time;
  // timeEndPeriod undoes it at exit.
  timeBeginPeriod(1);
  MSG msg;
  while (!quit_) {
    while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT ends the loop after it is dispatched, as closeRequested and the Quit command do
      // through quit_.
      if (msg.message == WM_QUIT) quit_ = true;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (quit_) break;
    frameIfDue();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const LONGLONG ticksLeft = std::max<LONGLONG>(nextFrameCounter_ - now.QuadPart, 0);
    // Example: with a 10,000,000 Hz counter and 83,333 ticks left, the wait is 8 ms; it rounds
    // down, so it never overshoots.
    const DWORD waitMs = static_cast<DWORD>(ticksLeft * 1000 / frequency_.QuadPart);
    // Waits for the frame time or any input; MWMO_INPUTAVAILABLE also wakes for input already in
    // the queue but not yet removed.
    MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  timeEndPeriod(1);
}

void StandIn::frameIfDue() {
  // inFrame_ stops re-entry, for instance from the timer handler while messages are dispatched
  // inside a frame; no frame runs before the main view exists.
  if (inFrame_ || quit_ || view_ == nullptr) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // The first frame runs at once whatever nextFrameCounter_ holds.
  if (!firstFrame_ && now.QuadPart < nextFrameCounter_) return;
  // Ticks per frame, recomputed each frame so an Fps command takes effect at once: 10,000,000 / 60
  // gives 166,666.
  const LONGLONG period = static_cast<LONGLONG>(frequency_.QuadPart / framesPerSecond_);
  double dt = 0;
  // The first frame advances nothing; later ones advance by the real time since the last, at most
  // kMaxCatchUpSeconds.
  if (!firstFrame_) {
    dt = std::min(static_cast<double>(now.QuadPart - lastFrameCounter_) / frequency_.QuadPart,
                  kMaxCatchUpSeconds);
  }
  firstFrame_ = false;
  lastFrameCounter_ = now.QuadPart;
  nextFrameCounter_ += period;
  // Frames missed while late are dropped: the next one is due one period from now, not in a burst.
  if (nextFrameCounter_ <= now.QuadPart) nextFrameCounter_ = now.QuadPart + period;  // late: no catching up
  inFrame_ = true;
  frame(dt);
  inFrame_ = false;
}

void StandIn::frame(double dtSeconds) {
  simSeconds_ += dtSeconds;
  if (scenario_) {
    // Every command due by the new time runs before the flight steps, so a Speed at 1.0 s already
    // acts on the frame that reaches 1.0 s.
    while (const ScenarioCommand* c = scenario_->nextDue(simSeconds_)) {
      execute(*c);
      // After Quit the frame ends here, with no flight step, trace row or picture.
      if (quit_) return;
    }
  }
  // The clock keeps up with real time even when a frame comes late (Zelto's camera runs on real
  // time, and tests compare its rates with this clock); the flight integrates in short steps.
  double left = dtSeconds;
  // do-while so a zero dt still steps once; dt 0.25 s gives steps of 0.1, 0.1 and 0.05.
  do {
    const double step = std::min(left, kMaxStepSeconds);
    flight_.step(step);
    left -= step;
  } while (left > 0);
  if (updateSim1Variables_ != nullptr) {
    double values[kVariableCount];
    flightVariables(flight_, values);
    // SIM1.DLL gets the values each frame before the camera stages run.
    updateSim1Variables_(values, kVariableCount);
  }
  finishLoadingIfDue();
  // The trace stamps the picture's moment: when WINDOW.DLL placed the eye, which can be well
  // after the frame began on a loaded machine. Under Wine every read of this process's memory by
  // another stops this thread for a moment, so even the stages' few microseconds can stretch to
  // milliseconds, and the stamp is taken as close to the module's hook as it gets.
  cameraCounter_ = lastFrameCounter_;
  // While loading no stages run, so the stamp stays at the frame's start and the stages take 0 ms.
  stagesCounts_ = 0;
  if (loadingUntil_ < 0) {
    LARGE_INTEGER began, ended;
    QueryPerformanceCounter(&began);
    runViews();
    QueryPerformanceCounter(&ended);
    // placedCounter is set by the stages when the eye is placed, so the stamp excludes the time
    // before them.
    cameraCounter_ = camera_.placedCounter;
    stagesCounts_ = ended.QuadPart - began.QuadPart;
  }
  writeTrace(camera_);
  render(camera_);
}

// The main view's stages, then the undocked view's with its own position record.
void StandIn::runViews() {
  // Each view gets its own camera frame; the trace and picture use the main one.
  camera_ = runCameraStages(stages_, view_, flight_.state());
  if (undocked_ != nullptr) {
    undockedCamera_ = runCameraStages(stages_, undocked_, flight_.state());
    // Faults from either view are merged so the trace and log see both.
    camera_.siteFaults |= undockedCamera_.siteFaults;
  }
  logNewSiteFaults(camera_.siteFaults);
}

// Each kind of fault once in the log (the trace has them frame by frame).
void StandIn::logNewSiteFaults(std::uint32_t faults) {
  // Only bits not logged before: faults 0b11 after 0b01 was logged gives 0b10.
  const std::uint32_t fresh = faults & ~loggedSiteFaults_;
  if (fresh == 0) return;
  loggedSiteFaults_ |= fresh;
  log_.line("Code site fault: %s", describeSiteFaults(fresh).c_str());
}

void StandIn::writeTrace(const CameraFrame& camera) {
  if (trace_ == nullptr) return;
  // The trace always follows the main view, even when the undocked view is current.
  const ViewObject view(view_);
  TraceRow row;
  row.timeSeconds = simSeconds_;
  // Seconds on the performance counter at the eye's placement, the real-time clock tests compare
  // with timeSeconds.
  row.clockSeconds = static_cast<double>(cameraCounter_) / frequency_.QuadPart;
  row.stagesMs = 1000.0 * static_cast<double>(stagesCounts_) / frequency_.QuadPart;
  row.mode = view.mode();
  row.recordNumber = view.recordNumber();
  row.eyeOffset = view.eyeOffset();
  // Angles are read for the view's present mode.
  row.angles = view.angles(view.mode());
  row.zoom = view.zoom();
  row.zoomUsed = camera.rendererZoom;
  row.viewPosition = geoFromSimPosition(view.position());
  row.matrix = view.matrix();
  row.eyeMetres = camera.eyeMetres;
  row.camera = camera.camera.position;
  row.sight = sightAngles(camera.camera.axes);
  row.siteFaults = camera.siteFaults;
  row.aircraft = flight_.state();
  row.slew = flight_.slew();
  row.surface = flight_.surfaceType();
  double values[kVariableCount];
  // Computed afresh from the flight after this frame's steps, as SIM1.DLL was fed earlier.
  flightVariables(flight_, values);
  row.gForce = values[kVarGForce];
  row.alphaDeg = values[kVarIncidenceAlpha];
  row.stallWarning = values[kVarStallWarning] != 0;
  row.foreground = GetForegroundWindow() == window_.handle();
  row.keyMessages = window_.keyMessages();
  row.mouseMessages = window_.mouseMessages();
  row.viewName = camera.label;
  row.loading = loadingUntil_ >= 0;
  // The undocked fields stay at their defaults while no undocked view is open.
  if (undocked_ != nullptr) {
    const ViewObject undocked(undocked_);
    row.undocked.mode = undocked.mode();
    row.undocked.position = geoFromSimPosition(undocked.position());
    row.undocked.camera = undockedCamera_.camera.position;
    row.undocked.sight = sightAngles(undockedCamera_.camera.axes);
  }
  std::fputs(formatTraceRow(row).c_str(), trace_);
  std::fflush(trace_);
}

void StandIn::render(const CameraFrame& camera) {
  // The caption is set only when the camera's caption changes, not every frame.
  if (camera.caption != windowCaption_) {
    windowCaption_ = camera.caption;
    SetWindowTextA(window_.handle(), ("Flight Simulator (stand-in) - " + windowCaption_).c_str());
  }
  const AircraftState& a = flight_.state();
  const AircraftPlacement aircraft{
      localFromGeo(standInScene().runway.threshold, a.position),
      axesFromSimAttitude(simAttitudeFromAircraft(a))};
  const Projector projector(camera.camera, magnificationFromRaw(camera.rendererZoom), window_.viewport());
  const std::uint32_t mode = ViewObject(view_).mode();
  // Only a cockpit view, 3D or 2D, leaves outside false for the wireframe.
  const bool outside = mode != sim::kModeCockpit && mode != kMode2dCockpit;
  // While loading only the notice is shown, no scene.
  if (loadingUntil_ >= 0) {
    window_.present({}, L"Loading the flight...");
    return;
  }
  wchar_t text[256];
  swprintf(text, 256, L"%hs\nt %.1f s   zoom %.2fx\nalt %.0f m   hdg %.0f   %.0f kt%ls",
           camera.label.c_str(), simSeconds_, magnificationFromRaw(camera.rendererZoom),
           a.position.altitudeMetres, a.headingDeg, a.groundSpeedKnots,
           flight_.slew() ? L"   SLEW" : L"");
  window_.present(buildWireframe(projector, standInScene(), aircraft, outside), text);
}

void StandIn::shutDown() {
  // Clearing the view pointers afterwards makes frameIfDue and onMenuCommand do nothing from here
  // on.
  libraries_.shutDown();  // modules' and libraries' deinit entries, while the window still exists
  view_ = nullptr;
  undocked_ = nullptr;
  other_.stop();
  // The window goes before the trace is closed, after the helper process is stopped.
  window_.destroy();
  if (trace_ != nullptr) {
    std::fclose(trace_);
    trace_ = nullptr;
  }
}

}  // namespace zelto::testbed
