// The camera effects end to end: the stand-in flies a touchdown and a ground roll over concrete,
// then grass; Zelto, at the interior view's default effect levels, lays the effects on the
// cockpit eye, and the stand-in's trace shows each where it belongs.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_flight_win32.h"

namespace zelto::e2e {
namespace {

// Rolling at 30 kt on the concrete runway from 5 s; then placed 3 m/s down at 12 s, the wheels
// touching at 13 s; on rolling, onto grass at 21 s.
constexpr char kScenario[] =
    "5 speed 30 3\n"
    "12 touchdown 3 1\n"
    "21 surface 5\n";
constexpr double kPlaced = 12, kTouch = 13, kGrass = 21, kEnd = 26;

struct Stats {
  double mean = 0, spread = 0, min = 0, max = 0;
  double shake = 0;  // root mean square of the change from one row to the next
};

Stats statsOf(const testbed::TraceTable& t, const char* column, double from, double to) {
  Stats s;
  double sum = 0, squares = 0, steps = 0;
  int n = 0;
  s.min = 1e9;
  s.max = -1e9;
  for (std::size_t i = t.rowAt(from); i < t.rows() && t.number(i, "t") <= to; ++i) {
    const double v = t.number(i, column);
    if (n > 0) steps += (v - t.number(i - 1, column)) * (v - t.number(i - 1, column));
    sum += v;
    squares += v * v;
    s.min = std::min(s.min, v);
    s.max = std::max(s.max, v);
    ++n;
  }
  if (n == 0) return s;
  s.mean = sum / n;
  if (n > 1) s.shake = std::sqrt(steps / (n - 1));
  s.spread = std::sqrt(std::max(0.0, squares / n - s.mean * s.mean));
  return s;
}

TEST(EndToEndEffects, ATouchdownDipsTheCockpitEyeAndGrassShakesItMoreThanConcrete) {
  Flight flight({true, flightSettings(), kScenario});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_LT(flight.settledAt() + 1.5, kPlaced) << "Zelto settled too late for the scenario";
  ASSERT_TRUE(flight.waitUntilTraceTime(kEnd));
  const testbed::TraceTable trace = flight.trace();

  // Rolling on concrete, and descending steadily, the eye's height stands still.
  const Stats rest = statsOf(trace, "eye_y", kPlaced - 2, kPlaced - 0.1);
  const Stats descending = statsOf(trace, "eye_y", kPlaced + 0.3, kTouch - 0.05);
  EXPECT_LE(rest.max - rest.min, 1.0);
  EXPECT_NEAR(descending.mean, rest.mean, 1.0);
  EXPECT_LE(descending.max - descending.min, 1.0);
  // The touchdown dips the eye (1/256 m units) and the springs give it back within 2 s.
  const Stats landing = statsOf(trace, "eye_y", kTouch - 0.05, kTouch + 0.6);
  EXPECT_LT(landing.min, rest.mean - 2) << "no dip at the touchdown";
  const Stats after = statsOf(trace, "eye_y", kTouch + 2, kGrass - 0.1);
  EXPECT_LE(std::max(std::fabs(after.max - rest.mean), std::fabs(after.min - rest.mean)), 1.0);
  // Rolling at 30 kt: grass shakes the view (pitch, angle units) more than concrete.
  const Stats concrete = statsOf(trace, "pitch", kTouch + 3, kGrass - 0.1);
  const Stats grass = statsOf(trace, "pitch", kGrass + 0.5, kEnd);
  // Compared frame to frame, so that the slow settling after the touchdown does not count.
  EXPECT_GT(grass.shake, 2 * concrete.shake);
  EXPECT_GT(grass.spread, 3.0);
}

}  // namespace
}  // namespace zelto::e2e
