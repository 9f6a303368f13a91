// The camera engine: one tick about every 10 ms on the camera thread keeps the link to the
// simulator alive, works out which of the program's view kinds is showing, reads the user's
// input, moves the rig, writes the eye into the simulator and the pose into the shared view
// block, and publishes a status record for the user interface.
//
// The user interface never touches the simulator: it talks to the camera thread only through
// the records below, each copied whole under its own lock, and the input port's words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "camera/camera_effects.h"
#include "camera/camera_records.h"
#include "camera/camera_rig.h"
#include "camera/camera_thread.h"
#include "camera/guarded.h"
#include "camera/input_port.h"
#include "camera/pose_record_fill.h"
#include "camera/simulator_port.h"
#include "simlink/aircraft_traits.h"
#include "viewpoints/camera_settings.h"

namespace zelto::camera {

// The program's view kind of a simulator view mode: 2 interior; 3 static and 4 exterior only
// while the module is Ready (they need its hooks); anything else none.
ViewKind viewKindOfMode(std::uint32_t viewMode, LinkState link);
std::uint32_t viewModeOfKind(ViewKind kind);

struct IdentifiedAircraft {
  AircraftIdentity identity;
  AircraftTraits traits;
};

// Reads the performance counter.
using CounterClock = std::int64_t (*)();

class CameraEngine final : public TickTarget {
 public:
  // `secondsPerCount`: the performance counter's period (0 when unavailable: no effects, and the
  // glides count the ticks' dt). `clock`: the counter, read when a glide's first pose is written
  // (none: the tick's own reading stands for it).
  CameraEngine(SimulatorPort& simulator, InputPort& input, double secondsPerCount = 0,
               CounterClock clock = nullptr);

  // ---- User interface thread ----
  bool start();
  void stop();
  void requestViewpoint(const ViewpointRef& ref, const CameraPose& pose, Curve curve, Easing easing,
                        double transitionMs, ViewKind kind);
  // Switch to a view kind (1 to 3; anything else counts as 0) without naming a viewpoint.
  void requestViewKind(std::uint32_t kind);
  // The viewpoints to take up on entering each view kind.
  void setViewpointSelection(const ViewpointSelection& selection) { selection_.store(selection); }
  CameraStatus readStatus() const { return status_.load(); }
  CameraSettings readCameraSettings() const { return settings_.load(); }
  void setCameraSettings(const CameraSettings& settings) { settings_.store(settings); }
  void setCameraOptions(const CameraOptions& options) { options_.store(options); }
  AircraftPosition readAircraftPosition() const { return aircraft_.load(); }
  SimulatorStatus readSimulatorStatus() const { return simulatorStatus_.load(); }
  // The simulator's folder once found (kept after the simulator ends), for the launch marker.
  std::wstring readSimulatorFolder() const { return simulatorFolder_.load(); }
  // The aircraft identified in the flight that is up, with the traits the camera uses; nothing
  // before then.
  std::optional<IdentifiedAircraft> readAircraft() const { return identified_.load(); }
  // The effects' levels and the runways near the aircraft.
  void setEffectLevels(const EffectLevelsRecord& levels) { effects_.setLevels(levels); }
  EffectLevelsRecord readEffectLevels() const { return effects_.levels(); }
  RunwayList& runwayList() { return effects_.runways(); }
  // The head tracker's choices and samples (any thread).
  void setHeadTracking(const headtrack::HeadTrackSettings& settings) { effects_.setHeadTracking(settings); }
  void takeHeadSample(const headtrack::StampedHeadSample& sample) { effects_.takeHeadSample(sample); }

  // ---- Camera thread ----
  void tick(std::int64_t nowCounter, bool onceASecond, bool final, double dt) override;
  void finish() override;

 private:
  struct Tick {
    std::int64_t now;
    bool final;
    double dt;
    double realDt;  // the tick's real length (dt is held short after a stall)
    ViewRequest request;
    bool requestNew;
  };
  struct PendingRequest {
    ViewRequest request;
    double secondsLeft;
  };
  struct Entering {
    double windowSeconds;
    bool fromKindOnly;
  };
  struct MenuPick {
    ViewKind wanted;
    double seconds;
  };
  // The static camera's offsets from its anchor and its angles, as the rig holds them.
  struct StaticEye {
    double values[kChannelBank + 1] = {};
    bool anchorKnown = false;
    GeoPosition anchor;
  };
  // A pose to take up on entering, and which viewpoint it is.
  struct Choice {
    CameraPose pose;
    std::uint32_t ref[4];
  };
  bool maintainLink(bool onceASecond);
  bool followAircraft(bool cameUp, bool onceASecond);
  void adoptAircraft(const AircraftIdentity& identity);
  void readVariableSamples();
  void leaveFlight();
  bool followView(const SimulatorViewState& view);
  void eyeOfView(const SimulatorViewState& view, EyeState& eye, EyeFrame& frame) const;
  void takeKindRequest(const Tick& t, const SimulatorViewState& view);
  bool publishFocus(bool final);
  void publishLinkStatus();
  void followMenuPicks(const Tick& t, bool viewChanged);
  std::optional<EyeOutput> driveRig(const Tick& t, const EyeState& eye, const EyeFrame& frame,
                                    const InputSnapshot& input);
  std::optional<EyeOutput> enterView(const Tick& t, const EyeState& eye, const EyeFrame& frame,
                                     const InputSnapshot& input);
  EyeOutput updateRig(const Tick& t, const EyeState& eye, const EyeFrame& frame,
                      const InputSnapshot& input);
  EyeOutput startGlide(const ViewRequest& request, const EyeState& eye);
  void restoreStaticChannels();
  void recordEntered(const std::uint32_t (&ref)[4]);
  std::optional<Choice> defaultPose() const;
  // The viewpoint the user interface holds selected for the showing kind.
  std::optional<Choice> selectedPose() const;
  EyeOutput takeUp(const EyeState& eye, const Choice& choice);
  std::uint16_t writeEye(const SimulatorViewState& view, const std::optional<EyeOutput>& out);
  void layEffects(const Tick& t, const SimulatorViewState& view, const EyeState& held,
                  std::optional<EyeOutput>& out);
  void writePose(std::int64_t now, std::uint16_t simZoom, bool active);
  std::int64_t glideStamp(std::int64_t now, bool active);
  bool poseHeld() const;
  CameraPose rigPose() const;
  void publishStatus();

  SimulatorPort& simulator_;
  InputPort& input_;

  Guarded<ViewRequest> request_;
  Guarded<CameraStatus> status_;
  Guarded<CameraSettings> settings_;
  Guarded<CameraOptions> options_;
  Guarded<AircraftPosition> aircraft_;
  Guarded<SimulatorStatus> simulatorStatus_;
  Guarded<std::wstring> simulatorFolder_;
  Guarded<std::optional<IdentifiedAircraft>> identified_;
  Guarded<std::optional<ViewpointSelection>> selection_;  // none until the user interface publishes one

  // Camera thread only.
  std::optional<AircraftIdentity> aircraftKnown_;
  AircraftTraits traits_;
  CameraRig rig_;
  CameraEffects effects_;
  ViewKind viewKind_ = ViewKind::None;
  std::uint32_t viewId_ = 0;
  std::uint32_t lastRequestSequence_ = 0;
  std::optional<PendingRequest> pending_;
  std::optional<Entering> entering_;
  std::optional<std::uint32_t> menuWord_;  // the last menu command word read
  std::optional<MenuPick> pick_;
  std::uint32_t enteredKind_ = 0;
  std::uint32_t enteredRef_[3] = {};
  bool slewActive_ = false;
  std::uint32_t sampleCursor_ = 0;
  StaticEye staticEye_;
  std::wstring publishedFolder_;  // camera thread's copy of simulatorFolder_
  bool poseOn_ = false;  // the last pose written successfully had the active flag
  double secondsPerCount_;
  CounterClock clock_;
  std::optional<std::int64_t> lastTickCounter_;
  bool glideSetsOut_ = false;  // a glide started this tick: its first pose is not written yet

  // Last, so that it is destroyed first: a running thread stops (with its final tick) while
  // everything the tick uses still exists.
  CameraThread thread_;
};

}  // namespace zelto::camera
