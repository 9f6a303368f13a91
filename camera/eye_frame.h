// The eye's orientation as three unit rows (right, up, forward) and the level axes derived from
// it, which keep translation horizontal whatever the eye's pitch and bank.
//
// Axes: x right (or east), y up, z forward (or north). Angles in angle units (1/65536 turn):
// heading positive to the right, pitch positive downwards, bank positive to the left.
#pragma once

namespace zelto::camera {

struct EyeFrame {
  float rows[3][3];  // [0] right, [1] up, [2] forward; each (x, y, z)
};

// The frame of an eye turned by heading, then pitched, then banked.
EyeFrame frameFromAngles(double headingUnits, double pitchUnits, double bankUnits);

// The horizontal right axis (rx, 0, rz) of a frame whose bank is `bankUnits`; the horizontal
// forward axis is then (-rz, 0, rx). A frame that is not orthonormal, or whose right axis has no
// horizontal part once the bank is taken out, gives (1, 0, 0).
struct LevelAxis {
  double rx;
  double rz;
};
LevelAxis levelRightAxis(const EyeFrame& frame, double bankUnits);

}  // namespace zelto::camera
