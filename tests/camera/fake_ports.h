// In-memory stand-ins for the simulator link and the input side, as the camera engine sees them.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "camera/input_port.h"
#include "camera/eye_frame.h"
#include "camera/simulator_port.h"

namespace zelto::camera::testing {

// Each override either hands back a public field the test set beforehand or bumps a counter the
// test reads afterwards; eye writes land in `view`, so a later readViewState returns what was
// written.
class FakeSimulator : public SimulatorPort {
 public:
  // A cockpit view with the module Ready and the flight up.
  FakeSimulator() {
    view.viewAddress = 0x1000;
    view.viewMode = 2;
    view.rawZoom = 64;
    const EyeFrame level = frameFromAngles(0, 0, 0);
    // Copies as many bytes as `view.orientation` holds from the level frame's rows, so the first
    // read reports an unrotated view.
    std::memcpy(view.orientation, level.rows, sizeof view.orientation);
  }

  // Every call is counted, and calls with `mayConnect` are also counted as connects; the result is
  // whatever `attached` holds.
  bool ensureAttached(bool mayConnect) override {
    ++ensureCalls;
    if (mayConnect) ++connectCalls;
    return attached;
  }
  LinkState linkState() const override { return link; }
  // The first field is 4 while attached and 0 otherwise; the fourth carries `link` as its number.
  SimulatorStatus status() const override { return {attached ? 4u : 0u, 0, 0, static_cast<std::uint32_t>(link), 0}; }
  std::wstring simulatorFolder() const override { return folder; }
  // All arguments are ignored, and the second field is always false.
  FlightUpdate updateFlight(std::int64_t, double, std::uint32_t) override {
    return {flightUp, false, aircraft};
  }
  void forgetFlight() override { ++forgetFlightCalls; }
  std::optional<AircraftIdentity> identifyAircraft() override {
    ++identifyCalls;
    return aircraftIdentity;
  }
  void close() override { ++closeCalls; }

  bool readViewState(SimulatorViewState& out) override {
    ++viewReads;
    if (!viewReadable) return false;
    out = view;
    return true;
  }
  // A write naming a view other than the showing one lands in `otherViews`.
  bool writeEyeOffset(const SimulatorViewState& target, const std::int16_t (&offset)[3]) override {
    ++offsetWrites;
    if (failWrites) return false;
    // Indexing `otherViews` with an address not yet seen creates a default view for it, so a write
    // to any address succeeds.
    SimulatorViewState& v = target.viewAddress == view.viewAddress ? view : otherViews[target.viewAddress];
    std::memcpy(v.eyeOffset, offset, sizeof v.eyeOffset);
    return true;
  }
  bool writeEyeAngles(const SimulatorViewState& target, const std::int16_t (&angles)[3]) override {
    ++angleWrites;
    if (failWrites) return false;
    SimulatorViewState& v = target.viewAddress == view.viewAddress ? view : otherViews[target.viewAddress];
    std::memcpy(v.eyeAngles, angles, sizeof v.eyeAngles);
    return true;
  }
  // The matrix is only counted, never stored, so tests can check that it was written but not what
  // it held.
  bool writeOrientationMatrix(const SimulatorViewState&, double, double, double) override {
    ++matrixWrites;
    return !failWrites;
  }
  // Whatever the target, the zoom always lands on the showing view.
  bool writeZoom(const SimulatorViewState&, std::uint16_t zoom) override {
    ++zoomWrites;
    if (failWrites) return false;
    view.rawZoom = zoom;
    return true;
  }
  // Mode writes ignore `failWrites` and never change `view.viewMode`; the test switches the mode
  // itself.
  bool writeViewMode(const SimulatorViewState&, std::uint32_t mode) override {
    modeWrites.push_back(mode);
    return true;  // the simulator shows the new mode when the test says so
  }

  // Poses are refused whenever the link is not Ready, whether or not `failWrites` is set.
  bool writePose(const PoseRecord& pose) override {
    if (link != LinkState::Ready) return false;
    poses.push_back(pose);
    return true;
  }
  bool readMenuViewCommand(std::uint32_t& word) override {
    word = menuWord;
    return true;
  }
  // The cursor advances by one on every read, even when no samples are queued; each queued sample
  // goes out with the same `availableMask`.
  bool readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink) override {
    ++sampleReads;
    ++cursor;
    for (const VariableSample& s : samples) sink(s, availableMask);
    samples.clear();
    return true;
  }
  bool slewActive() const override { return slew; }
  // While focused the simulator reports `kWindow` as having input and no lost focus; unfocused,
  // the reverse.
  std::uint32_t simulatorHasInput() override { return focused ? kWindow : 0; }
  std::uint32_t simulatorLostFocus() override { return focused ? 0 : kWindow; }

  static constexpr std::uint32_t kWindow = 0x5150;

  // What the simulator is and holds.
  bool attached = true;
  std::wstring folder = L"C:\\FS9\\";
  LinkState link = LinkState::Ready;
  bool flightUp = true;
  bool viewReadable = true;
  bool failWrites = false;
  bool focused = true;
  SimulatorViewState view;
  bool slew = false;
  AircraftPosition aircraft;
  std::optional<AircraftIdentity> aircraftIdentity;
  std::uint32_t menuWord = 0;
  std::vector<VariableSample> samples;  // delivered, then dropped, by the next read
  // By default bits 0 to kVariableCount - 1 are set, marking every variable available.
  std::uint64_t availableMask = (std::uint64_t{1} << kVariableCount) - 1;
  std::map<std::uint32_t, SimulatorViewState> otherViews;

  // What the engine did. The counters the thread test watches are atomic.
  std::atomic<int> ensureCalls{0};
  std::atomic<int> connectCalls{0};
  std::atomic<int> closeCalls{0};
  int forgetFlightCalls = 0;
  int identifyCalls = 0;
  int viewReads = 0;
  int offsetWrites = 0;
  int angleWrites = 0;
  int zoomWrites = 0;
  int matrixWrites = 0;
  int sampleReads = 0;
  std::vector<std::uint32_t> modeWrites;
  std::vector<PoseRecord> poses;
};

class FakeInput final : public InputPort {
 public:
  struct Focus {
    std::uint32_t simWindow;
    bool cameraCommands;
    bool swallowKeys;
  };

  void publishFocus(std::uint32_t simWindow, bool cameraCommands, bool swallowKeys) override {
    last = {simWindow, cameraCommands, swallowKeys};
    ++publishCount;
  }
  // The returned snapshot keeps its mouse motion and wheel, but the next take reports none of them
  // until the test sets new ones.
  InputSnapshot take() override {
    ++takeCount;
    InputSnapshot s = next;
    next.mouseDx = next.mouseDy = next.wheel = 0;  // taken; the held words stay
    return s;
  }

  InputSnapshot next;
  Focus last{0, false, false};
  std::atomic<int> publishCount{0};
  int takeCount = 0;
};

}  // namespace zelto::camera::testing
