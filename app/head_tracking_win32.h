// Head tracking in the running program: opentrack's stream received while the user's choices
// say "on", on the port and addresses they name, and the choices handed to the camera. The main
// window keeps the choices (headtrack.txt) and hands every change here.
#pragma once

#include <optional>

#include "camera/camera_engine.h"
#include "headtrack/head_receiver_win32.h"

namespace zelto {

class HeadTracking {
 public:
  explicit HeadTracking(camera::CameraEngine& camera)
      : camera_(camera), receiver_([&camera](const headtrack::StampedHeadSample& s) { camera.takeHeadSample(s); }) {}

  // Takes the choices at once: the receiver listens again only when it must (turned on, another
  // port or addresses), the camera uses them from its next tick. Never fails the program: a port
  // that cannot be had is logged, and the head is not followed until the choices change.
  void apply(const headtrack::HeadTrackSettings& settings);
  void stop() { receiver_.stop(); }

 private:
  camera::CameraEngine& camera_;
  headtrack::HeadReceiver receiver_;
  std::optional<headtrack::HeadTrackSettings> listeningWith_;  // while the receiver runs
};

}  // namespace zelto
