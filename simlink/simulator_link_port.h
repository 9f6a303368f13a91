// SimulatorLink as the camera tick's SimulatorPort.
#pragma once

#include "camera/simulator_port.h"
#include "simlink/simulator_link.h"

namespace zelto {

// Adapts SimulatorLink to the camera tick's SimulatorPort interface. Every override forwards its
// arguments to the SimulatorLink method of the same name and returns that result untouched. The
// port adds no state, checks or ordering of its own, so any call-order rules belong to the link;
// for instance, updateFlight is meant to follow a successful ensureAttached(true). The port keeps
// a reference, not ownership, so the SimulatorLink given to the constructor must outlive it.
// status() and simulatorFolder() return by value, so the caller gets copies as they stand at the
// call, and later ticks do not change them.
class SimulatorLinkPort final : public camera::SimulatorPort {
 public:
  explicit SimulatorLinkPort(SimulatorLink& link) : link_(link) {}

  bool ensureAttached(bool mayConnect) override { return link_.ensureAttached(mayConnect); }
  LinkState linkState() const override { return link_.linkState(); }
  SimulatorStatus status() const override { return link_.status(); }
  std::wstring simulatorFolder() const override { return link_.simulatorFolder(); }
  FlightUpdate updateFlight(std::int64_t nowCounter, double dt, std::uint32_t viewMode) override {
    return link_.updateFlight(nowCounter, dt, viewMode);
  }
  void forgetFlight() override { link_.forgetFlight(); }
  std::optional<AircraftIdentity> identifyAircraft() override { return link_.identifyAircraft(); }
  void close() override { link_.close(); }

  bool readViewState(SimulatorViewState& view) override { return link_.readViewState(view); }
  bool writeEyeOffset(const SimulatorViewState& view, const std::int16_t (&offset)[3]) override {
    return link_.writeEyeOffset(view, offset);
  }
  bool writeEyeAngles(const SimulatorViewState& view, const std::int16_t (&angles)[3]) override {
    return link_.writeEyeAngles(view, angles);
  }
  bool writeOrientationMatrix(const SimulatorViewState& view, double headingUnits, double pitchUnits,
                              double bankUnits) override {
    return link_.writeOrientationMatrix(view, headingUnits, pitchUnits, bankUnits);
  }
  bool writeZoom(const SimulatorViewState& view, std::uint16_t zoom) override { return link_.writeZoom(view, zoom); }
  bool writeViewMode(const SimulatorViewState& view, std::uint32_t viewMode) override {
    return link_.writeViewMode(view, viewMode);
  }

  bool writePose(const PoseRecord& pose) override { return link_.writePose(pose); }
  bool readMenuViewCommand(std::uint32_t& word) override { return link_.readMenuViewCommand(word); }
  bool readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink) override {
    return link_.readVariableSamples(cursor, sink);
  }
  bool slewActive() const override { return link_.slewActive(); }

  std::uint32_t simulatorHasInput() override { return link_.simulatorHasInput(); }
  std::uint32_t simulatorLostFocus() override { return link_.simulatorLostFocus(); }

 private:
  SimulatorLink& link_;
};

}  // namespace zelto
