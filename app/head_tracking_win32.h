// Head tracking in the running program: the user's choices read from headtrack.txt in the data
// folder at start, handed to the camera, and opentrack's stream received while they say "on".
// A damaged file is left as it is, and head tracking stays off.
#pragma once

#include "camera/camera_engine.h"
#include "headtrack/head_receiver_win32.h"

namespace zelto {

class HeadTracking {
 public:
  explicit HeadTracking(camera::CameraEngine& camera)
      : camera_(camera), receiver_([&camera](const headtrack::StampedHeadSample& s) { camera.takeHeadSample(s); }) {}

  // Never fails the program: whatever goes wrong is logged and head tracking stays off.
  void start();
  void stop() { receiver_.stop(); }

 private:
  camera::CameraEngine& camera_;
  headtrack::HeadReceiver receiver_;
};

}  // namespace zelto
