// What the camera tick needs of the simulator link: attaching, the flight and slew state, the
// current view and its eye, and the shared view block's channels. SimulatorLink provides all of
// it; the tick sees it through this interface so that it runs against a fake in tests.
//
// The camera thread is the only caller. Window handles travel as 32-bit words (the program is a
// 32-bit process), 0 meaning none. The records are the link's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/view_block.h"
#include "simlink/simulator_link.h"

namespace zelto::camera {

class SimulatorPort {
 public:
  virtual ~SimulatorPort() = default;

  // Link maintenance: true when the simulator is open and its internal records are known.
  // Without `mayConnect` only what is already held is checked.
  virtual bool ensureAttached(bool mayConnect) = 0;
  virtual LinkState linkState() const = 0;
  virtual SimulatorStatus status() const = 0;
  // The simulator's folder (ending in "\"), empty until the process has been found.
  virtual std::wstring simulatorFolder() const = 0;
  // Flight detection for this tick; also where the aircraft is.
  virtual FlightUpdate updateFlight(std::int64_t nowCounter, double dt, std::uint32_t viewMode) = 0;
  // Logs the loss of a flight that was up; clears the flight and slew state.
  virtual void forgetFlight() = 0;
  // The loaded aircraft, while a flight is up; nothing when it cannot be told now.
  virtual std::optional<AircraftIdentity> identifyAircraft() = 0;
  // Drops the simulator process and everything found in it.
  virtual void close() = 0;

  virtual bool readViewState(SimulatorViewState& view) = 0;
  // Direct writes into the view `view` names; false when the write failed or was short.
  virtual bool writeEyeOffset(const SimulatorViewState& view, const std::int16_t (&offset)[3]) = 0;
  virtual bool writeEyeAngles(const SimulatorViewState& view, const std::int16_t (&angles)[3]) = 0;
  // The view's orientation matrix for these angles, where the module does not keep it.
  virtual bool writeOrientationMatrix(const SimulatorViewState& view, double headingUnits,
                                      double pitchUnits, double bankUnits) = 0;
  virtual bool writeZoom(const SimulatorViewState& view, std::uint16_t zoom) = 0;
  virtual bool writeViewMode(const SimulatorViewState& view, std::uint32_t viewMode) = 0;

  // The view block's channels; each works only while the link is Ready.
  virtual bool writePose(const PoseRecord& pose) = 0;
  virtual bool readMenuViewCommand(std::uint32_t& word) = 0;
  // Hands each complete sample after `cursor` to the sink, advances the cursor and follows the
  // slew state.
  virtual bool readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink) = 0;
  virtual bool slewActive() const = 0;

  // The simulator's main window when it has the input (foreground, no menu or move mode).
  virtual std::uint32_t simulatorHasInput() = 0;
  // The simulator's main window when another program (not this one) is in front.
  virtual std::uint32_t simulatorLostFocus() = 0;
};

}  // namespace zelto::camera
