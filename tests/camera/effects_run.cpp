// Flies the effects through three scripted scenes and writes the eye's offsets (mm) and angles
// (degrees) over time as CSV, one file per run, for scripts/effects-plots.sh to plot:
//   effects_run OUTPUT_FOLDER
// touchdown_1.csv, _2.csv, _4.csv: landings at 1, 2 and 4 m/s sink; ground_roll.csv: 20 m/s over
// concrete, then grass; stall.csv: a slow pull into the stall buffet and a g break. Interior
// view, the interior's default levels with Ground rumble at its designed 50.
#include <cstdio>
#include <string>

#include "tests/camera/effects_flight.h"

namespace {

using namespace zelto;
using namespace zelto::camera;
using namespace zelto::camera::testing;

bool write(const std::string& path, const EffectsFlight& f, double startTime) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "t,right_mm,up_mm,forward_mm,heading_deg,pitch_deg,bank_deg\n");
  double t = startTime;
  for (const EffectsOutput& o : f.outputs) {
    t += kTickStep;
    std::fprintf(out, "%.3f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", t, o.offset[0] * 1000,
                 o.offset[1] * 1000, o.offset[2] * 1000, o.angles[0], o.angles[1], o.angles[2]);
  }
  return std::fclose(out) == 0;
}

EffectsFlight interiorFlight() {
  EffectsFlight f;
  f.levels = defaultEffectLevels(ViewKind::Interior);
  f.levels[Effect::GroundRumble] = 50;
  return f;
}

bool touchdown(const std::string& folder, int sinkMs) {
  EffectsFlight f = interiorFlight();
  f.state = rolling(30, 0);  // the approach: 30 m/s, just above the runway, sinking
  f.state.onGround = false;
  f.state.altitudeAboveGroundFeet = 10;
  f.state.indicatedAirspeedKnots = f.state.trueAirspeedKnots = 58;
  f.state.verticalSpeedFpm = -sinkMs * kFpmPerMetrePerSecond;
  f.state.worldVelocityFps[1] = -sinkMs * kFpsPerMetrePerSecond;
  f.run(3);
  f.outputs.clear();
  f.run(0.5);
  f.state = rolling(30, 0);
  f.run(3);
  return write(folder + "/touchdown_" + std::to_string(sinkMs) + ".csv", f, -0.5);
}

bool groundRoll(const std::string& folder) {
  EffectsFlight f = interiorFlight();
  f.state = rolling(20, 0);
  f.run(2);
  f.outputs.clear();
  f.run(5);
  f.state.surfaceType = 5;
  f.run(5);
  return write(folder + "/ground_roll.csv", f, 0);
}

bool stall(const std::string& folder) {
  EffectsFlight f = interiorFlight();
  f.state = cruising();
  f.state.indicatedAirspeedKnots = f.state.trueAirspeedKnots = 60;
  f.run(2);
  f.outputs.clear();
  const double start = f.now;
  f.run(8, [start](EffectsInput& s, double t) {
    const double since = t - start;
    s.alphaDeg = 5 + 1.6 * since;  // 5 degrees to 17.8 over 8 s
    s.stallWarning = s.alphaDeg >= 14;
    s.gForce = since < 7.5 ? 1.0 + 0.05 * since : 0.7;  // the wing lets go at 7.5 s
  });
  f.run(3, [](EffectsInput& s, double) {
    s.alphaDeg = 6;
    s.stallWarning = false;
    s.gForce = 1;
  });
  return write(folder + "/stall.csv", f, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: effects_run OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = touchdown(folder, 1) && touchdown(folder, 2) && touchdown(folder, 4) &&
                  groundRoll(folder) && stall(folder);
  if (!ok) std::fprintf(stderr, "effects_run: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
