/*
 * Gives each view kind's default effect levels; static and None fall through to an all-zero set.
 */
#include "viewpoints/effect_levels.h"

namespace zelto {

EffectLevels defaultEffectLevels(ViewKind kind) {
  switch (kind) {
    case ViewKind::Interior: return {{50, 50, 50, 15, 50, 50, 50, 0, 75, 5}};
    case ViewKind::Exterior: return {{0, 50, 0, 0, 0, 0, 0, 0, 50, 0}};
    case ViewKind::Static:
    case ViewKind::None: break;
  }
  return {};
}

}  // namespace zelto
