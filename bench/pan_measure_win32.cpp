// Pan smoothness and key-down latency as the user sees them, at 15, 30, 60 and 144 frames a
// second (a Windows program, run by hand under Wine: `wine build/win32/bin/pan_measure.exe`;
// figures in bench/RESULTS.md). Each rate is one flight of the real programs (the stand-in with
// ZeltoFS9.dll, Zelto started by it): a steady keyboard pan in the cockpit, the spot view and
// the tower, then ten short presses in the spot view.
//
// Smoothness: the coefficient of variation, frame by frame, of the picture's turn rate (the
// line of sight's heading step over the time between the pictures' moments, trace columns
// sight_heading and clock),
// over the steady part of each pan. Latency: from the key's press to the first frame whose line
// of sight moved at all (0.001 degrees), both on the performance counter (trace column clock);
// how fast the pan then speeds up is the user's pan weight. `pan_measure.exe FOLDER [RATE...]`
// also writes each pan's frames there (pan_<rate>_<view>_<n>.csv: t, clock, sight_heading,
// stages_ms) and measures only the rates given. The engines are stopped
// and the aircraft is at rest, so that the camera's effects (engine vibration, ground rumble),
// which move the picture on purpose, do not count as an uneven pan.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/sim_layout.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/e2e/pan_figures.h"

namespace zelto::e2e {
namespace {

constexpr Key kShiftKey{VK_SHIFT, false};
constexpr Key kLeft{VK_LEFT, true};

// The frames of a pan, for a closer look at an uneven one.
void writeFrames(const testbed::TraceTable& t, double from, double to, const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) return;
  for (std::size_t i = t.rowAt(from); i < t.rows() && t.number(i, "t") <= to; ++i) {
    std::fprintf(out, "%.4f,%.6f,%.4f,%.3f\n", t.number(i, "t"), t.number(i, "clock"), t.number(i, "sight_heading"),
                 t.number(i, "stages_ms"));
  }
  std::fclose(out);
}

double percentile(std::vector<double> v, double p) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * v.size())) - 1)];
}

void measure(int rate, const std::string& framesFolder) {
  Flight flight({true, flightSettings(), "0 fps " + std::to_string(rate) + "\n0 engines 2 0\n"});
  std::string failure;
  if (!flight.start(failure)) {
    std::printf("%4d fps: the flight did not start: %s\n", rate, failure.c_str());
    return;
  }
  struct Pan {
    const char* view;
    unsigned menuItem;
    Hold hold;
  } pans[] = {{"cockpit", sim::kMenuItemInterior, {}},
              {"spot", sim::kMenuItemExterior, {}},
              {"tower", sim::kMenuItemStatic, {}}};
  for (Pan& p : pans) {
    flight.pickView(p.menuItem);
    flight.waitTraceSeconds(1.0);
    p.hold = flight.holdKeys({kShiftKey, kLeft}, 2.0);
    flight.waitTraceSeconds(0.8);
  }
  std::vector<Hold> taps;
  for (unsigned menuItem : {sim::kMenuItemInterior, sim::kMenuItemExterior}) {
    flight.pickView(menuItem);
    flight.waitTraceSeconds(1.0);
    for (int i = 0; i < 10; ++i) {
      taps.push_back(flight.holdKeys({kShiftKey, kLeft}, 0.25));
      flight.waitTraceSeconds(1.2);  // the glide after the release ends: at rest before the next
    }
  }
  const testbed::TraceTable t = flight.trace();
  flight.closeSimulator();
  flight.closeZelto();

  static int flights = 0;
  ++flights;
  for (const Pan& p : pans) {
    if (framesFolder.empty()) break;
    writeFrames(t, p.hold.pressedAt + 0.6, p.hold.releasedAt,
                framesFolder + "\\pan_" + std::to_string(rate) + "_" + p.view + "_" + std::to_string(flights) + ".csv");
  }
  std::printf("%4d fps:", rate);
  for (const Pan& p : pans) {
    std::printf("  %s %.2f %%", p.view, 100 * turnRate(t, p.hold.pressedAt + 0.6, p.hold.releasedAt).variation);
  }
  std::vector<double> latencies;
  for (const Hold& h : taps) latencies.push_back(panLatency(t, h.pressedClock));
  const auto measured = std::count_if(latencies.begin(), latencies.end(), [](double x) { return !std::isnan(x); });
  std::printf("  latency median %.1f ms, 95th %.1f ms (%d presses)\n", 1000 * percentile(latencies, 0.5),
              1000 * percentile(latencies, 0.95), static_cast<int>(measured));
  std::fflush(stdout);
}

}  // namespace
}  // namespace zelto::e2e

int main(int argc, char** argv) {
  const std::string framesFolder = argc > 1 ? argv[1] : "";
  std::vector<int> rates;
  for (int i = 2; i < argc; ++i) rates.push_back(std::atoi(argv[i]));
  if (rates.empty()) rates = {15, 30, 60, 144};
  for (int rate : rates) zelto::e2e::measure(rate, framesFolder);
  return 0;
}
