// A viewpoint: a named camera pose the user stores and later glides back to, with the glide that
// takes the camera there, its optional key and controller-button bindings and its effect levels.
// `ViewpointFile` is the in-memory image of one .cam file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "camera/transitions.h"
#include "common/camera_types.h"
#include "input/bindings.h"
#include "viewpoints/camera_settings.h"
#include "viewpoints/effect_levels.h"

namespace zelto {

// The glide's curve and easing by number (camera::Curve, camera::Easing), as files store them.
inline constexpr std::uint32_t kDefaultCurve = static_cast<std::uint32_t>(camera::Curve::Cubic);
inline constexpr std::uint32_t kDefaultEasing = static_cast<std::uint32_t>(camera::Easing::Out);
inline constexpr double kDefaultTransitionMs = 1000;
inline constexpr SnapRange kTransitionMsRange{100, 10000, 50};

struct Viewpoint {
  std::wstring name;  // normalised (normaliseViewpointName), never empty
  // Interior and exterior: offsets relative to the aircraft, no anchor. Static: offsets east, up
  // and north of the anchor.
  CameraPose pose;
  std::uint32_t curve = kDefaultCurve;
  std::uint32_t easing = kDefaultEasing;
  double transitionMs = kDefaultTransitionMs;  // on kTransitionMsRange
  bool hasKey = false;
  input::KeyBinding key;
  bool hasButton = false;
  input::ButtonBinding button;
  EffectLevels effects;  // used by interior and exterior viewpoints only
  std::uint32_t id = 0;  // run-time identity, never stored; 0 = not yet assigned

  friend bool operator==(const Viewpoint&, const Viewpoint&) = default;
};

// A new record of `kind`: default glide, no bindings, the kind's default effect levels.
Viewpoint makeViewpoint(ViewKind kind);

// Characters below U+0020 become spaces, then leading and trailing spaces are cut. An empty
// result is not a valid name.
std::wstring normaliseViewpointName(std::wstring_view name);

struct ViewpointList {
  bool present = false;
  std::vector<Viewpoint> viewpoints;
  friend bool operator==(const ViewpointList&, const ViewpointList&) = default;
};

// The aircraft's effect levels for the interior (0) and exterior (1) kinds.
using AircraftEffectLevels = std::array<EffectLevels, 2>;
AircraftEffectLevels defaultAircraftEffectLevels();

struct ViewpointFile {
  std::array<ViewpointList, kViewKindCount> lists;  // Interior, Exterior, Static
  bool settingsPresent = false;
  CameraSettings settings = defaultCameraSettings();
  bool levelsPresent = false;
  AircraftEffectLevels levels = defaultAircraftEffectLevels();

  ViewpointList& list(ViewKind kind) { return lists[viewKindIndex(kind)]; }
  const ViewpointList& list(ViewKind kind) const { return lists[viewKindIndex(kind)]; }
  friend bool operator==(const ViewpointFile&, const ViewpointFile&) = default;
};

}  // namespace zelto
