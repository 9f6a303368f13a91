// The module's cost per simulator frame, measured inside the stand-in's libraries (Windows).
//
// The frame's camera stages run in the virtual cockpit with a fresh pose (eye point, matrix,
// zoom, names and the variable ring all active), first with the stand-in alone and then with
// ZeltoFS9.dll's patches in place. The cost is the difference of the medians of batch means.
//   module_frame_bench [batches] [frames per batch]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/performance_counter_win32.h"
#include "common/sim_layout.h"
#include "tests/module/in_process_simulator_win32.h"
#include "testbed/libs/window/window_library.h"

namespace {

using namespace zelto;
using zelto::module::test::InProcessSimulator;

struct Stages {
  void (*updatePosition)(std::uint8_t*, const std::uint8_t*);
  void (*refreshZoom)(std::uint8_t*);
  float (*windowZoom)(const std::uint8_t*);
  double (*rendererZoom)(const std::uint8_t*);
  void (*computeEye)(std::uint8_t*, std::uint8_t*);
  const char* (*viewName)(std::uint32_t, std::uint32_t);
};

Stages stagesOf(const InProcessSimulator& sim) {
  return {sim.stage<void (*)(std::uint8_t*, const std::uint8_t*)>(sim::kWindowDll, "FrameUpdatePosition"),
          sim.stage<void (*)(std::uint8_t*)>(sim::kWindowDll, "FrameRefreshZoom"),
          sim.stage<float (*)(const std::uint8_t*)>(sim::kWindowDll, "FrameReadZoom"),
          sim.stage<double (*)(const std::uint8_t*)>(sim::kG3dDll, "FrameReadZoom"),
          sim.stage<void (*)(std::uint8_t*, std::uint8_t*)>(sim::kWindowDll, "FrameComputeEye"),
          sim.stage<const char* (*)(std::uint32_t, std::uint32_t)>(sim::kWindowDll, "FrameViewName")};
}

volatile double sink;

// One frame's camera stages, as fs9.exe runs them.
void frame(const Stages& s, std::uint8_t* view) {
  alignas(8) static std::uint8_t record[zelto::testbed::kPositionRecordSize] = {};
  static std::uint32_t angles[3] = {0, 0, 0};
  std::uint32_t anglesAddress = std::uint32_t(reinterpret_cast<std::uintptr_t>(angles));
  std::memcpy(record + 24, &anglesAddress, 4);
  alignas(8) std::uint8_t eye[zelto::testbed::kEyeRecordSize] = {};
  s.updatePosition(view, record);
  s.refreshZoom(view);
  double z = s.rendererZoom(view) + s.windowZoom(view);
  s.computeEye(view, eye);
  z += s.viewName(0, 2)[0] + s.viewName(1, 2)[0];
  sink = z;
}

double medianBatchMicros(const Stages& s, std::uint8_t* view, int batches, int frames,
                         zelto::ViewBlock* block) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> means;
  for (int b = 0; b < batches; ++b) {
    if (block != nullptr) {  // keep the pose fresh, as the program's 10 ms tick does
      PoseRecord pose{};
      pose.timestamp = zelto::counterNow();
      pose.flags = 3;
      pose.zoom = 64;
      pose.simZoom = 64;
      zelto::module::test::publishPose(*block, pose);
    }
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int f = 0; f < frames; ++f) frame(s, view);
    QueryPerformanceCounter(&end);
    means.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart) / frames);
  }
  std::nth_element(means.begin(), means.begin() + means.size() / 2, means.end());
  return means[means.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int batches = argc > 1 ? std::atoi(argv[1]) : 201;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
  InProcessSimulator sim;
  if (!sim.ok()) {
    std::fprintf(stderr, "the stand-in's libraries did not load\n");
    return 1;
  }
  const Stages stages = stagesOf(sim);
  std::uint8_t* view = sim.view();
  const double alone = medianBatchMicros(stages, view, batches, frames, nullptr);
  if (!sim.startModule() || sim.block().moduleStatus != 1) {
    std::fprintf(stderr, "the module did not install its patches\n");
    return 1;
  }
  const double withModule = medianBatchMicros(stages, view, batches, frames, &sim.block());
  std::printf("frame alone %.3f us, with the module %.3f us, module per frame %.3f us "
              "(median of %d batches of %d frames; ring samples %u)\n",
              alone, withModule, withModule - alone, batches, frames, sim.block().sampleCount);
  return 0;
}
