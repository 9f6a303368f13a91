// Laying the effects on the eye after the rig has moved it, and taking them back off the next
// tick before the rig looks, so that the rig never adopts any of the effects as its own motion.
// Eye units: linear 1/256 m, angle 1/65536 turn; the eye counts pitch down and bank left as
// positive, the effects the other way.
#pragma once

#include <cstdint>

#include "camera/camera_rig.h"
#include "camera/effects_engine.h"

namespace zelto::camera {

struct AppliedEffects {
  bool applied = false;           // effectsApplied
  std::int16_t difference[6] = {};  // written minus rig: x, y, z, heading, pitch, bank
  EyeState rig;                   // the rig's own values
  std::uint32_t viewAddress = 0;  // the simulator view they were written to
  std::uint32_t viewMode = 0;
};

// `rig` is the rig's output for this tick, `held` what the simulator's view holds now (as read
// this tick); the change flags of the result say what must be written.
EyeOutput applyEffects(const EyeOutput& rig, const EyeState& held, const EffectsOutput& effects,
                       std::uint32_t viewAddress, std::uint32_t viewMode, AppliedEffects& memory);

enum class RemoveResult {
  Nothing,      // no effects were applied
  Subtracted,   // `eye` now holds the rig's own values
  RestoreView,  // another view shows: write memory.rig back to the view written to
};
RemoveResult removeEffects(AppliedEffects& memory, std::uint32_t viewAddress,
                           std::uint32_t viewMode, EyeState& eye);

}  // namespace zelto::camera
