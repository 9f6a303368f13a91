// Handling one opentrack datagram (goal: at most 1 microsecond), and the head's layer the
// camera tick evaluates from the newest samples.
#include <benchmark/benchmark.h>

#include <cstring>

#include "headtrack/head_motion.h"
#include "headtrack/opentrack_datagram.h"

namespace zelto::headtrack {
namespace {

void BM_ReadOneDatagram(benchmark::State& state) {
  const double head[6] = {1.5, -2, 10, 30, -12, 4};
  std::uint8_t bytes[kOpentrackDatagramBytes];
  std::memcpy(bytes, head, sizeof bytes);
  HeadSample sample;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseOpentrackDatagram(bytes, sizeof bytes, sample));
    benchmark::DoNotOptimize(sample);
  }
}
BENCHMARK(BM_ReadOneDatagram);

void BM_HeadLayerPerTick(benchmark::State& state) {
  HeadSamples samples;
  for (int i = 0; i < 16; ++i) samples.push({{0, 0, 1, 0.5 * i, 0.1 * i, 0}, i / 250.0});
  HeadTrackSettings settings;
  settings.on = true;
  HeadMotion motion;
  for (auto _ : state) benchmark::DoNotOptimize(motion.evaluate(samples, settings, 16 / 250.0, 0.01));
}
BENCHMARK(BM_HeadLayerPerTick);

}  // namespace
}  // namespace zelto::headtrack
