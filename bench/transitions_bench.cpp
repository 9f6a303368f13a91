// One eased progress of a glide, for every curve and form: the camera thread calls it once a
// tick and the curve previews once per drawn point. The progress walks [0, 1] so that every
// branch of the form is taken.
#include <benchmark/benchmark.h>

#include <string>

#include "camera/transitions.h"

namespace zelto::camera {
namespace {

void easeOneValue(benchmark::State& state) {
  const auto curve = static_cast<std::uint32_t>(state.range(0));
  const auto easing = static_cast<std::uint32_t>(state.range(1));
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ease(curve, easing, t));
    t += 0.0137;
    if (t > 1) t -= 1;
  }
  const std::wstring label = transitionLabel(curve, easing);
  state.SetLabel(std::string(label.begin(), label.end()));
}
BENCHMARK(easeOneValue)->ArgsProduct({benchmark::CreateDenseRange(0, kCurveCount - 1, 1),
                                      benchmark::CreateDenseRange(0, kEasingCount - 1, 1)});

}  // namespace
}  // namespace zelto::camera
