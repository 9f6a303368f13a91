// The input side as the capture dialogs see it: scripted controllers and modifiers, and a
// record of the hooks' capture being switched on and off.
#pragma once

#include <vector>

#include "ui/pages/capture_dialogs.h"

namespace zelto::ui::testing {

struct FakeCaptureInput : CaptureInput {
  std::vector<input::ControllerDevice> devices;
  std::uint16_t modifiers = 0;
  bool inFront = true;
  bool keyCapture = false;
  int keyCaptures = 0;

  void beginKeyCapture() override {
    keyCapture = true;
    ++keyCaptures;
  }
  void endKeyCapture() override { keyCapture = false; }
  std::vector<input::ControllerDevice> controllers() override { return devices; }
  std::uint16_t heldModifiers() override { return modifiers; }
  bool windowInFront() override { return inFront; }
};

// An XInput pad (vendor and product 0) with both sticks and triggers.
inline input::ControllerDevice pad(std::uint16_t user = 0) {
  input::ControllerDevice device;
  device.instance = user;
  device.buttonCount = 10;
  device.hatCount = 1;
  for (int axis = 0; axis < 6; ++axis) device.axisPresent[axis] = true;
  return device;
}

}  // namespace zelto::ui::testing
