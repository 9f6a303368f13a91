// One camera tick of the rig with all three input groups steering at once: keys held, the
// controller's sticks deflected, the mouse moving and the wheel turning.
#include <benchmark/benchmark.h>

#include "camera/camera_rig.h"

namespace zelto::camera {
namespace {

void updateWithAllGroupsActive(benchmark::State& state) {
  namespace motion = input::motion;
  const ViewKindCameraSettings settings = defaultCameraSettings().forKind(ViewKind::Exterior);
  const EyeFrame frame = frameFromAngles(3000, -1200, 400);
  InputSnapshot input;
  input.keyboardMotion = motion::kForward | motion::kRight | motion::kPanLeft | motion::kZoomIn;
  input.controllerMotion = motion::kUp | motion::kRollLeft;
  for (unsigned i = 0; i < input::kAxisCount; ++i) input.axes[i] = 0.1 * (i + 1) - 0.35;
  input.mouseDx = 3;
  input.mouseDy = -2;
  input.wheel = 120;

  CameraRig rig;
  EyeState eye{100, 50, -200, 3000, -1200, 400, 200};
  for (auto _ : state) {
    const EyeOutput out = rig.update(eye, input, 0.01, frame, settings);
    eye = out.eye;
    // Keep the eye inside its ranges so that every tick does the full work.
    if (eye.zoom > 3000 || eye.zoom < 20) eye.zoom = 200;
    benchmark::DoNotOptimize(eye);
  }
}
BENCHMARK(updateWithAllGroupsActive);

}  // namespace
}  // namespace zelto::camera
