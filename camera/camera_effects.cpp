/*
 * Carries the camera's effects layer through each tick. Samples go to the engine through ingest.
 * takeBack strips the effects applied last tick from the view state before the rig reads it, and
 * lay evaluates this tick's effects and head motion and applies them over the rig's output. The
 * applied_ record and appliedView_ link the two: lay stores what it applied and to which view, and
 * takeBack consults them on the next tick. addToPose copies the laid values into the pose, and
 * reset clears the engine, the head motion and the applied record.
 */
#include "camera/camera_effects.h"

#include <cstring>

namespace zelto::camera {

EffectLevels levelsInUse(const EffectLevelsRecord& record, ViewKind kind, std::uint32_t enteredKind,
                         const std::uint32_t (&enteredRef)[3]) {
  // Slot 0 is interior and slot 1 exterior; any other kind, such as Static, reads the interior
  // slot.
  const int index = kind == ViewKind::Exterior ? 1 : 0;
  const EffectLevelsRecord::Selected& selected = record.selected[index];
  // The selected viewpoint's levels apply only when the camera last entered this same kind and the
  // known reference matches all three words byte for byte; otherwise the aircraft's levels for the
  // kind apply.
  const bool entered = enteredKind == static_cast<std::uint32_t>(kind) && selected.known &&
                       std::memcmp(selected.ref, enteredRef, sizeof selected.ref) == 0;
  return entered ? selected.levels : record.aircraft[index];
}

namespace {

bool headFollowed(const headtrack::HeadTrackSettings& settings, ViewKind kind) {
  // Interior follows the head whenever tracking is on, exterior only when the exterior flag is
  // also set, and static never does.
  return settings.on && (kind == ViewKind::Interior || (kind == ViewKind::Exterior && settings.exterior));
}

void addHead(const headtrack::HeadLayer& head, EffectsOutput& out) {
  for (int i = 0; i < 3; ++i) {
    out.offset[i] += head.offset[i];
    out.offsetRate[i] += head.offsetRate[i];
    out.angles[i] += head.angles[i];
    out.angleRates[i] += head.angleRates[i];
  }
}

}  // namespace

void CameraEffects::ingest(const VariableSample& sample, std::uint64_t availableMask) {
  engine_.ingestSample(makeEffectsInput(sample, availableMask, secondsPerCount_));
}

void CameraEffects::takeBack(SimulatorPort& simulator, SimulatorViewState& view) {
  EyeState eye{view.eyeOffset[0], view.eyeOffset[1], view.eyeOffset[2],
               view.eyeAngles[0], view.eyeAngles[1], view.eyeAngles[2], view.rawZoom};
  switch (removeEffects(applied_, view.viewAddress, view.viewMode, eye)) {
    case RemoveResult::Nothing:
      return;
    // The eye was written to another view, so the rig's values go back to appliedView_ rather than
    // to `view`.
    case RemoveResult::RestoreView: {
      const EyeState& r = applied_.rig;
      const std::int16_t offset[3] = {r.offsetX, r.offsetY, r.offsetZ};
      const std::int16_t angles[3] = {r.heading, r.pitch, r.bank};
      // Best effort: the old view is no longer showing, and a failure leaves only its eye.
      if (simulator.writeEyeOffset(appliedView_, offset) && simulator.writeEyeAngles(appliedView_, angles)) {
        simulator.writeOrientationMatrix(appliedView_, r.heading, r.pitch, r.bank);
      }
      return;
    }
    // The corrected eye goes back into `view`, so the rig reads its own values.
    case RemoveResult::Subtracted:
      view.eyeOffset[0] = eye.offsetX;
      view.eyeOffset[1] = eye.offsetY;
      view.eyeOffset[2] = eye.offsetZ;
      view.eyeAngles[0] = eye.heading;
      view.eyeAngles[1] = eye.pitch;
      view.eyeAngles[2] = eye.bank;
      return;
  }
}

void CameraEffects::lay(const TickState& t, const SimulatorViewState& view, const EyeState& held,
                        std::optional<EyeOutput>& out) {
  engine_.clearOutput();
  // Cleared first, so that with no output or with the effects off, addToPose adds zeros.
  laid_ = EffectsOutput{};
  if (!out) return;
  if (t.on) {
    // The engine's aircraft profile is rebuilt only when the traits differ from those last used.
    if (!(t.traits == traitsInUse_)) {
      traitsInUse_ = t.traits;
      engine_.setAircraft(profileFromTraits(t.traits));
    }
    engine_.followRunways(runways_);
    const EffectLevels levels =
        levelsInUse(levels_.load(), t.kind, t.enteredKind, t.enteredRef);
    // Converts counter ticks to seconds: for example, 5,000,000 counts at 1e-7 seconds per count
    // gives 0.5 s.
    const double now = static_cast<double>(t.nowCounter) * secondsPerCount_;
    laid_ = engine_.evaluate(effectScales(levels), t.kind == ViewKind::Exterior, t.dt, now);
    const headtrack::HeadTrackSettings head = headSettings_.load();
    if (headFollowed(head, t.kind)) addHead(head_.evaluate(headSamples_.load(), head, now, t.dt), laid_);
  }
  // With the effects off this writes the rig's own values back where effects were.
  out = applyEffects(*out, held, laid_, view.viewAddress, view.viewMode, applied_);
  // Kept so that a later takeBack can restore this view's eye once a different view is showing.
  appliedView_ = view;
}

void CameraEffects::addToPose(CameraPoseState& camera) const {
  const EffectsOutput& fx = laid_;
  for (int i = 0; i < 3; ++i) {
    camera.offsetMetres[i] += fx.offset[i];
    camera.offsetRateMetres[i] += fx.offsetRate[i];
  }
  camera.headingDeg += fx.angles[0];
  camera.pitchDeg += fx.angles[1];
  camera.bankDeg += fx.angles[2];
  camera.headingRateDeg += fx.angleRates[0];
  camera.pitchRateDeg += fx.angleRates[1];
  camera.bankRateDeg += fx.angleRates[2];
  // Oscillators are copied rather than summed, unlike the offsets and angles above.
  for (int i = 0; i < kOscillatorCount; ++i) camera.oscillators[i] = fx.oscillators[i];
}

void CameraEffects::reset() {
  engine_.resetEffects();
  head_.reset();
  laid_ = EffectsOutput{};
  applied_.applied = false;
}

}  // namespace zelto::camera
