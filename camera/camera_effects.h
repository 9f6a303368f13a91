// The effects as the camera tick uses them: samples in, last tick's effects taken back out of
// the eye before the rig looks (tick step 5), this tick's laid on after it (step 19), and their
// share of the pose record. Owns the effects engine and the records the user interface and the
// airport side hand it: the effect levels and the runway list. The head tracker's pose rides on
// the same layer, so the rig never adopts it either.
#pragma once

#include <cstdint>
#include <optional>

#include "camera/camera_rig.h"
#include "camera/effects_apply.h"
#include "camera/effects_engine.h"
#include "camera/guarded.h"
#include "camera/pose_record_fill.h"
#include "camera/runway_list.h"
#include "camera/simulator_port.h"
#include "headtrack/head_motion.h"
#include "simlink/aircraft_traits.h"
#include "viewpoints/effect_levels.h"

namespace zelto::camera {

// The levels the camera uses, published by the user interface under their lock: the
// aircraft's per view kind (interior, exterior), and those of the viewpoint selected in each
// kind, which apply once the camera has entered that viewpoint.
struct EffectLevelsRecord {
  struct Selected {
    bool known = false;
    std::uint32_t ref[3] = {};  // the viewpoint's identity, as in CameraStatus::enteredRef
    EffectLevels levels;
  };
  EffectLevels aircraft[2] = {defaultEffectLevels(ViewKind::Interior),
                              defaultEffectLevels(ViewKind::Exterior)};
  Selected selected[2];
};

// The levels that apply in `kind` (interior or exterior) when the camera last entered
// `enteredKind` / `enteredRef`.
EffectLevels levelsInUse(const EffectLevelsRecord& record, ViewKind kind, std::uint32_t enteredKind,
                         const std::uint32_t (&enteredRef)[3]);

class CameraEffects {
 public:
  explicit CameraEffects(double secondsPerCount) : secondsPerCount_(secondsPerCount) {}

  // ---- Any thread ----
  void setLevels(const EffectLevelsRecord& levels) { levels_.store(levels); }
  EffectLevelsRecord levels() const { return levels_.load(); }
  RunwayList& runways() { return runways_; }
  void setHeadTracking(const headtrack::HeadTrackSettings& settings) { headSettings_.store(settings); }
  // A head sample stamped on the tick's clock (seconds of the performance counter).
  void takeHeadSample(const headtrack::StampedHeadSample& sample) {
    headSamples_.modify([&](headtrack::HeadSamples& samples) { samples.push(sample); });
  }

  // ---- Camera thread ----
  void ingest(const VariableSample& sample, std::uint64_t availableMask);
  // Step 5: `view` then holds the rig's own eye values. A view other than the one written to
  // gets the rig's values back.
  void takeBack(SimulatorPort& simulator, SimulatorViewState& view);
  struct TickState {
    std::int64_t nowCounter;
    double dt;
    bool on;  // not final, interior or exterior, link Ready
    ViewKind kind;
    std::uint32_t enteredKind;
    const std::uint32_t (&enteredRef)[3];
    const AircraftTraits& traits;  // the identified aircraft's, else the default's
  };
  // Step 19: this tick's effects on the rig's output; `held` is what the view holds now.
  void lay(const TickState& t, const SimulatorViewState& view, const EyeState& held,
           std::optional<EyeOutput>& out);
  // A failed write of the eye: nothing applied stays remembered.
  void dropApplied() { applied_.applied = false; }
  // Adds the effects' (and the head's) offsets, angles and oscillators to the pose.
  void addToPose(CameraPoseState& camera) const;
  // At view kind changes and when the flight is left.
  void reset();

 private:
  double secondsPerCount_;
  Guarded<EffectLevelsRecord> levels_;
  RunwayList runways_;

  Guarded<headtrack::HeadTrackSettings> headSettings_;
  Guarded<headtrack::HeadSamples> headSamples_;

  EffectsEngine engine_;
  headtrack::HeadMotion head_;
  EffectsOutput laid_;  // this tick's effects and head, as laid on the eye
  AircraftTraits traitsInUse_ = defaultTraits();
  AppliedEffects applied_;
  SimulatorViewState appliedView_;
};

}  // namespace zelto::camera
