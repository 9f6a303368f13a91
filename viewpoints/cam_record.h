// One viewpoint as the .cam formats store it (metres or degrees of latitude and longitude,
// degrees, zoom factor), and its conversion to and from the record in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "viewpoints/viewpoint.h"

namespace zelto {

struct CamRecord {
  std::optional<std::wstring> name;  // nothing when the file's bytes were no text
  // Interior/exterior: x, y, z in metres. Static: latitude, longitude (degrees), altitude (m).
  double position[3] = {};
  double anglesDeg[3] = {};  // heading, pitch, bank
  double zoom = 1;           // 1 = the simulator's 1x
  std::uint32_t curve = kDefaultCurve;
  std::uint32_t easing = kDefaultEasing;
  double transitionMs = kDefaultTransitionMs;
  bool hasKey = false;
  input::KeyBinding key;
  bool hasButton = false;
  input::ButtonBinding button;
  std::vector<std::uint8_t> levels;  // as stored; none in older files
};

// The viewpoint a record describes; nothing when its name or pose is not valid (the record is
// dropped). Bad glide or binding fields fall back to their defaults.
std::optional<Viewpoint> viewpointOfRecord(ViewKind kind, const CamRecord& record);

// A static viewpoint's position is its anchor moved by its offsets.
CamRecord recordOfViewpoint(ViewKind kind, const Viewpoint& viewpoint);

}  // namespace zelto
