// The effects engine's two entries at full strength: one 10 ms tick of `evaluate` (four 2.5 ms
// substeps) rolling on bumpy grass in gusty wind with four piston engines running, and one
// `ingestSample`.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/camera/effects_flight.h"

namespace zelto::camera {
namespace {

using namespace testing;

// Two seconds of gusty taxiing on bumpy grass, four engines, every level at 100.
void warmUp(EffectsFlight& f) {
  f.setAllLevels(100);
  f.state = rolling(20, 3);
  f.state.engineCount = 4;
  for (int i = 0; i < 4; ++i) {
    f.state.engineRpm[i] = f.state.propRpm[i] = 2200 + 50 * i;
    f.state.combustion[i] = true;
  }
  f.run(2, [](EffectsInput& s, double t) { s.aircraftWindKnots[0] = 15 + 10 * std::sin(6 * t); });
}

void evaluateOneTickOnTheGroundInTurbulence(benchmark::State& state) {
  EffectsFlight f;
  warmUp(f);
  const EffectScales scales = effectScales(f.levels);
  // `now` stays just after the newest sample, so every call is live and runs all four substeps.
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.engine.evaluate(scales, false, kTickStep, f.now));
  }
}
BENCHMARK(evaluateOneTickOnTheGroundInTurbulence);

void ingestOneSample(benchmark::State& state) {
  EffectsFlight f;
  warmUp(f);
  EffectsInput in = f.state;
  double t = f.now;
  for (auto _ : state) {
    t += kSampleStep;
    in.time = t;
    in.headingDeg = std::fmod(t, 360.0);
    in.worldVelocityFps[2] += 0.01;
    f.engine.ingestSample(in);
  }
  benchmark::DoNotOptimize(f.engine.conditioner().gustSpeedKnots());
}
BENCHMARK(ingestOneSample);

}  // namespace
}  // namespace zelto::camera
