// The program's connection to the running simulator: finding and opening fs9.exe, its internal
// records and the module's view block; the status the user sees; the flight and slew state; the
// simulator's main window and focus; and the few fields of the current view read and written
// directly. Only the camera thread uses it, once per tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/flat_earth.h"
#include "simlink/aircraft_traits.h"
#include "simlink/internal_records.h"
#include "simlink/simulator_system.h"
#include "simlink/view_block_link.h"

namespace zelto {

enum class SimState : std::uint32_t {
  NotRunning = 0,
  CannotOpen = 1,
  Starting = 2,          // open; internal records not (yet) known
  WaitingForFlight = 3,  // records known; no settled flight
  Flying = 4,
};

// Compared and logged as a whole. `moduleState` is the view block's LinkState.
struct SimulatorStatus {
  std::uint32_t simState = 0;
  std::uint32_t reserved1 = 0;
  std::uint32_t reserved2 = 0;
  std::uint32_t moduleState = 0;
  std::uint32_t errorCode = 0;
};

const char* simStateWord(std::uint32_t simState);
const char* moduleStateWord(std::uint32_t moduleState);

// The simulator's current view, read directly once per tick.
struct SimulatorViewState {
  std::uint32_t viewAddress = 0;
  std::uint32_t viewMode = 0;      // 1 to 5 as read, anything else 0
  std::uint32_t recordNumber = 0;  // below 32
  std::int16_t eyeOffset[3] = {};  // linear units: x right, y up, z forward
  std::int16_t eyeAngles[3] = {};  // this view mode's heading, pitch, bank (angle units)
  std::uint16_t rawZoom = 0;
  float orientation[3][3] = {};    // the view matrix's rows: right, up, forward
};

// Where the aircraft is: from the module's sample, or read directly from the current view.
struct AircraftPosition {
  bool valid = false;
  bool fromSample = false;  // else read directly: no time stamp, no attitude
  GeoPosition position;
  double headingUnits = 0;
  double pitchUnits = 0;
  double ageSeconds = 0;
};

struct FlightUpdate {
  bool up = false;      // the flight is up and settled
  bool cameUp = false;  // ... since this tick: identify the aircraft
  AircraftPosition aircraft;
};

class SimulatorLink {
 public:
  static constexpr double kSettleSeconds = 0.5;
  static constexpr double kFreshSampleSeconds = 0.25;
  static constexpr int kModuleSnapshotAttempts = 5;

  SimulatorLink(SimulatorSystem& system, double secondsPerTick);

  // True when the simulator is open and its internal records are known. Without `mayConnect`
  // only what is already held is checked.
  bool ensureAttached(bool mayConnect);
  // Drops the process and everything found in it (shutdown).
  void close();

  // Flight detection, after a successful ensureAttached(true). `viewMode` is the current view's.
  FlightUpdate updateFlight(std::int64_t nowCounter, double dtSeconds, std::uint32_t viewMode);
  // Logs the loss of a flight that was up, then clears the flight and slew state.
  void forgetFlight();
  bool flightUp() const { return flightUp_; }
  // The loaded aircraft; nothing when it cannot be told now (a later call may succeed).
  std::optional<AircraftIdentity> identifyAircraft();

  // The view block's channels (Ready only). Variable samples also drive the slew state.
  LinkState linkState() const { return block_.state(); }
  AircraftSample readAircraftSample(std::int64_t nowCounter);
  bool writePose(const PoseRecord& pose) { return block_.writePose(pose); }
  bool readMenuViewCommand(std::uint32_t& word) { return block_.readMenuViewCommand(word); }
  bool readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink);
  bool slewActive() const { return slewActive_; }

  // The current view, read whole or not at all.
  bool readViewState(SimulatorViewState& view);
  // The current view's position (the aircraft's while the module cannot tell).
  bool readDirectPosition(GeoPosition& position);

  // Direct writes into `view`; false when a write failed or was short.
  bool writeEyeOffset(const SimulatorViewState& view, const std::int16_t (&offset)[3]);
  bool writeViewMode(const SimulatorViewState& view, std::uint32_t viewMode);
  bool writeEyeAngles(const SimulatorViewState& view, const std::int16_t (&angles)[3]);
  // Only while the module is not Ready (else the module keeps the matrix); true when not needed.
  bool writeOrientationMatrix(const SimulatorViewState& view, double headingUnits, double pitchUnits,
                              double bankUnits);
  bool writeZoom(const SimulatorViewState& view, std::uint16_t zoom);

  // The simulator's main window when another program (not this one) is in front, else 0.
  std::uint32_t simulatorLostFocus();
  // The simulator's main window when it is in front and not in a menu or move mode, else 0.
  std::uint32_t simulatorHasInput();

  const SimulatorStatus& status() const { return status_; }
  std::uint32_t processId() const { return processId_; }
  const std::wstring& simulatorFolder() const { return simulatorFolder_; }
  const std::wstring& aircraftFolder() const { return aircraftFolder_; }
  const InternalRecords& records() const { return records_; }
  std::uint32_t mainWindow() const { return mainWindow_; }
  // The simulator's memory while attached, else null.
  ProcessMemory* memory() { return process_.get(); }

 private:
  bool connect();
  bool findProcess(std::uint32_t& processId);
  bool listModules(std::vector<ModuleEntry>& modules);
  bool learnFolder();
  bool resolveRecords();
  void findMainWindow();
  void runHandshake();
  void drop();
  bool failAttach(SimState state);
  void report(SimState state, std::uint32_t errorCode = 0);
  bool currentView(std::uint32_t& view);
  bool writeAt(std::uint32_t view, std::uint32_t offset, const void* data, std::uint32_t size);

  SimulatorSystem& system_;
  double secondsPerTick_;
  std::unique_ptr<OpenedProcess> process_;
  std::uint32_t processId_ = 0;
  InternalRecords records_;
  std::uint32_t aircraftPointer_ = 0;  // the aircraft pointer variable, found once per attach
  std::wstring simulatorFolder_;
  std::wstring aircraftFolder_;
  std::uint32_t mainWindow_ = 0;
  std::uint32_t mainWindowThread_ = 0;
  ViewBlockLink block_;
  std::uint32_t lastError_ = 0;

  SimulatorStatus status_;
  SimulatorStatus logged_;
  bool hasLogged_ = false;

  bool flightUp_ = false;
  double settleSeconds_ = 0;
  bool slewActive_ = false;
};

}  // namespace zelto
