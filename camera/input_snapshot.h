// One tick's user input as the camera rig consumes it.
#pragma once

#include <cstdint>

#include "input/commands.h"

namespace zelto::camera {

struct InputSnapshot {
  std::uint32_t keyboardMotion = 0;    // motion word of held keys and mouse buttons
  std::uint32_t controllerMotion = 0;  // motion word of held controller buttons
  double axes[input::kAxisCount] = {}; // controller axes by axis id, each in [-1, 1]
  std::int32_t mouseDx = 0;            // mouse-look movement since the last tick, pixels
  std::int32_t mouseDy = 0;
  std::int32_t wheel = 0;              // wheel units since the last tick, 120 a notch, + zooms in
};

}  // namespace zelto::camera
