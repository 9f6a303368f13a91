// What the camera tick needs of the input side: publishing whether the simulator's input drives
// the camera, and taking the input gathered since the last tick.
#pragma once

#include <cstdint>

#include "camera/input_snapshot.h"

namespace zelto::camera {

class InputPort {
 public:
  virtual ~InputPort() = default;

  // `simWindow` is the simulator's window while its input should drive the camera, else 0. A
  // change of any of the three clears the held motion and the mouse movement.
  virtual void publishFocus(std::uint32_t simWindow, bool cameraCommands, bool swallowKeys) = 0;
  // The keyboard motion word (unchanged), the mouse movement and wheel (taken, so zeroed), and a
  // copy of the controller state.
  virtual InputSnapshot take() = 0;
};

}  // namespace zelto::camera
