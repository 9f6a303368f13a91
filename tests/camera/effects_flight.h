// A simulated flight for the effects engine: samples every 5 ms, a tick every 10 ms, as the
// module and the camera thread deliver them. Tests, the benchmark and the plotting run use it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "camera/effects_engine.h"

namespace zelto::camera::testing {

inline constexpr double kSampleStep = 0.005;
inline constexpr double kTickStep = 0.01;
inline constexpr double kFpmPerMetrePerSecond = 1.0 / 0.00508;
inline constexpr double kFpsPerMetrePerSecond = 1.0 / 0.3048;
inline constexpr double kKnotsPerMetrePerSecond = 1.0 / 0.514444;

// Standing still on concrete, engines off.
inline EffectsInput parked() {
  EffectsInput in;
  in.onGround = true;
  in.hasPosition = true;
  in.latitudeDeg = 46.0;
  in.longitudeDeg = 14.0;
  in.hasEngines = true;
  in.engineCount = 1;
  return in;
}

// Rolling north at `speedMs` on `surface`.
inline EffectsInput rolling(double speedMs, std::int32_t surface) {
  EffectsInput in = parked();
  in.surfaceType = surface;
  in.groundSpeedKnots = speedMs * kKnotsPerMetrePerSecond;
  in.worldVelocityFps[2] = speedMs * kFpsPerMetrePerSecond;
  return in;
}

// Level flight north at 100 kt, 1000 ft above the ground.
inline EffectsInput cruising() {
  EffectsInput in = parked();
  in.onGround = false;
  in.altitudeAboveGroundFeet = 1000;
  in.indicatedAirspeedKnots = in.trueAirspeedKnots = in.groundSpeedKnots = 100;
  in.worldVelocityFps[2] = 100 / kKnotsPerMetrePerSecond * kFpsPerMetrePerSecond;
  in.alphaDeg = 3;
  return in;
}

struct EffectsFlight {
  EffectsEngine engine;
  EffectsInput state = parked();
  EffectLevels levels;
  bool exterior = false;
  double now = 100.0;
  std::vector<EffectsOutput> outputs;
  bool sampling = true;  // false: the module has stopped delivering samples

  void setAllLevels(std::uint8_t level) { levels.levels.fill(level); }

  // Runs `seconds` of ticks; `change` may alter the state at each sample's time.
  void run(double seconds, const std::function<void(EffectsInput&, double)>& change = {}) {
    const int ticks = static_cast<int>(std::lround(seconds / kTickStep));
    for (int i = 0; i < ticks; ++i) {
      for (int k = 1; k <= 2 && sampling; ++k) {
        const double t = now + k * kSampleStep;
        if (change) change(state, t);
        state.time = t;
        engine.ingestSample(state);
      }
      now += kTickStep;
      outputs.push_back(engine.evaluate(effectScales(levels), exterior, kTickStep, now));
    }
  }
};

// The largest |component| and the spread (root mean square about the mean) over outputs
// [from, end).
struct Spread {
  double maxAbs = 0, rms = 0, min = 0;
};
inline Spread spreadOf(const std::vector<EffectsOutput>& outputs, std::size_t from,
                       const std::function<double(const EffectsOutput&)>& component) {
  Spread s;
  double sum = 0, sumSquares = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < outputs.size(); ++i, ++n) {
    const double v = component(outputs[i]);
    s.maxAbs = std::max(s.maxAbs, std::fabs(v));
    s.min = std::min(s.min, v);
    sum += v;
    sumSquares += v * v;
  }
  if (n > 0) s.rms = std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
  return s;
}

inline double upOffset(const EffectsOutput& o) { return o.offset[1]; }
inline double pitchAngle(const EffectsOutput& o) { return o.angles[1]; }
inline double bankAngle(const EffectsOutput& o) { return o.angles[2]; }

}  // namespace zelto::camera::testing
