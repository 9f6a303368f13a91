// The strengths of the ten camera effects, 0 to 100 each (50 is the designed strength).
//
// Each aircraft keeps one set per view kind (used when no viewpoint is selected), and each
// interior or exterior viewpoint carries its own.
#pragma once

#include <array>
#include <cstdint>

#include "common/camera_types.h"

namespace zelto {

enum class Effect : int {
  Inertia = 0,
  Stiffness,
  Touchdown,
  GroundRumble,
  Turbulence,
  StallBuffet,
  StallJolt,
  HorizonHold,
  GazeHold,
  EngineVibration,
};
inline constexpr int kEffectCount = 10;
inline constexpr std::uint8_t kMaxEffectLevel = 100;

struct EffectLevels {
  std::array<std::uint8_t, kEffectCount> levels{};

  std::uint8_t operator[](Effect e) const { return levels[static_cast<int>(e)]; }
  std::uint8_t& operator[](Effect e) { return levels[static_cast<int>(e)]; }
  friend bool operator==(const EffectLevels&, const EffectLevels&) = default;
};

// A stored level above 100 reads as 100.
constexpr std::uint8_t clampEffectLevel(std::uint8_t level) {
  return level > kMaxEffectLevel ? kMaxEffectLevel : level;
}

// Interior: 50, 50, 50, 15, 50, 50, 50, 0, 75, 5; exterior: 0, 50, 0, 0, 0, 0, 0, 0, 50, 0;
// static and none: all 0.
EffectLevels defaultEffectLevels(ViewKind kind);

}  // namespace zelto
