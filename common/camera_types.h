// Types shared by the camera engine, the viewpoints, the input side and the user interface.
//
// Camera units: linear 1/256 metre, angle 1/65536 revolution, zoom 1/64 of the simulator's 1x
// zoom. Offsets are x right, y up, z forward in the aircraft's frame (interior and exterior
// views), or x east, y up, z north of a ground anchor (static views). Heading is positive to the
// right, pitch positive downwards, bank positive to the left.
#pragma once

#include <cstdint>

namespace zelto {

// The program's view kinds; files and tables index the three kinds 0, 1, 2 in this order.
enum class ViewKind : std::uint32_t { None = 0, Interior = 1, Exterior = 2, Static = 3 };
inline constexpr int kViewKindCount = 3;

// The three sources of camera motion, in the order the camera applies them.
enum class InputGroup : std::uint32_t { Keyboard = 0, Controller = 1, Mouse = 2 };
inline constexpr int kInputGroupCount = 3;

// The table index (0 to 2) of a view kind; None uses the interior's.
constexpr int viewKindIndex(ViewKind kind) {
  return kind == ViewKind::Exterior ? 1 : kind == ViewKind::Static ? 2 : 0;
}
constexpr ViewKind viewKindOfIndex(int index) { return static_cast<ViewKind>(index + 1); }

// A viewpoint's or the camera's pose, in camera units. The anchor is used by static views only:
// the offsets are then metres east, up and north of it (times 256).
struct CameraPose {
  double offsetX = 0, offsetY = 0, offsetZ = 0;  // linear units
  double heading = 0, pitch = 0, bank = 0;       // angle units
  double zoom = 0;                               // zoom units
  double anchorLatitudeDeg = 0, anchorLongitudeDeg = 0, anchorAltitudeMetres = 0;
  friend bool operator==(const CameraPose&, const CameraPose&) = default;
};
static_assert(sizeof(CameraPose) == 80, "ten doubles, as in the view request and status records");

}  // namespace zelto
