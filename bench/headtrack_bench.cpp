// Handling one opentrack datagram (goal: at most 1 microsecond): reading it and placing it in
// time; and the head's layer the camera tick evaluates from the newest samples.
#include <benchmark/benchmark.h>

#include <cstring>

#include "headtrack/head_motion.h"
#include "headtrack/opentrack_datagram.h"
#include "headtrack/sample_clock.h"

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

// Placing a datagram in time: the sample clock's line through a full window of jittered arrivals.
void BM_PlaceOneDatagram(benchmark::State& state) {
  SampleClock clock;
  double arrival = 0;
  std::uint32_t k = 0;
  for (auto _ : state) {
    arrival = k / 120.0 + 0.001 * ((k * 7919u) % 5);
    ++k;
    benchmark::DoNotOptimize(clock.place(arrival));
  }
}
BENCHMARK(BM_PlaceOneDatagram);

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
