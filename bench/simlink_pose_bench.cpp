// The module's per-frame pose work: extrapolate one pose, add the shake of 8 valid oscillators
// and place the tower camera in the world.
#include <benchmark/benchmark.h>

#include "common/pose_math.h"

namespace zelto {
namespace {

// Every axis gets nonzero position, velocity, angles and angle rates, scaled by its index (axis 2:
// position 900, velocity 75, angles 3000, rates 150), so extrapolation has work to do on all
// three.
PoseRecord busyPose() {
  PoseRecord pose{};
  pose.timestamp = 1000;
  for (int i = 0; i < 3; ++i) {
    pose.position[i] = 300.0 * (i + 1);
    pose.velocity[i] = 25.0 * (i + 1);
    pose.angles[i] = 1000.0 * (i + 1);
    pose.angleRates[i] = 50.0 * (i + 1);
  }
  pose.origin[0] = 46.2;
  pose.origin[1] = 14.5;
  pose.origin[2] = 300;
  // Each oscillator has its own frequency and phase (oscillator 2: 3.5 and 0.6) and nonzero
  // offsets and angles on all three axes.
  for (int j = 0; j < kOscillatorCount; ++j) {
    Oscillator& o = pose.oscillators[j];
    o.frequency = 1.5f + j;
    o.phase = 0.3f * j;
    for (int i = 0; i < 3; ++i) {
      o.sinOffset[i] = 2.0f;
      o.cosOffset[i] = -1.5f;
      o.sinAngles[i] = 120.0f;
      o.cosAngles[i] = -80.0f;
    }
  }
  return pose;
}

void extrapolateWithEightOscillators(benchmark::State& state) {
  const PoseRecord pose = busyPose();
  // DoNotOptimize on age each pass keeps the compiler from treating it as a constant and folding
  // the three calls out of the loop.
  double age = 0.012;
  for (auto _ : state) {
    benchmark::DoNotOptimize(age);
    const ExtrapolatedPose now = extrapolatePose(pose, age);
    const Shake shake = evaluateShake(pose.oscillators, age);
    const GeoPosition world = towerWorldPosition(pose, now);
    benchmark::DoNotOptimize(now);
    benchmark::DoNotOptimize(shake);
    benchmark::DoNotOptimize(world);
  }
}
BENCHMARK(extrapolateWithEightOscillators);

}  // namespace
}  // namespace zelto
