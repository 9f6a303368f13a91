#include "tests/e2e/pan_figures.h"

#include <cmath>
#include <vector>

namespace zelto::e2e {
namespace {

constexpr double kMovedDegrees = 1e-3;
constexpr double kAtRestDegrees = 5e-4;

double headingStep(const testbed::TraceTable& t, std::size_t from, std::size_t to) {
  return std::remainder(t.number(to, "sight_heading") - t.number(from, "sight_heading"), 360.0);
}

std::vector<double> frameRates(const testbed::TraceTable& t, double from, double to) {
  std::vector<double> rates;
  // Starts one row past rowAt(from) so that every rate has a row before it.
  for (std::size_t i = t.rowAt(from) + 1; i < t.rows() && t.number(i, "t") <= to; ++i) {
    const double dt = t.number(i, "clock") - t.number(i - 1, "clock");
    // Rows whose clock did not advance are skipped rather than divided by zero.
    if (dt > 0) rates.push_back(headingStep(t, i - 1, i) / dt);
  }
  return rates;
}

}  // namespace

TurnRate turnRate(const testbed::TraceTable& t, double from, double to) {
  const std::vector<double> rates = frameRates(t, from, to);
  if (rates.size() < 5) return {NAN, NAN};
  double sum = 0, squares = 0;
  for (double r : rates) sum += r;
  const double mean = sum / rates.size();
  for (double r : rates) squares += (r - mean) * (r - mean);
  // Population standard deviation over the mean's size: rates 9, 11, 9, 11, 9, 11 give mean 10,
  // deviation 1 and variation 0.1.
  return {mean, std::sqrt(squares / rates.size()) / std::fabs(mean)};
}

double shareOfFramesAtRate(const testbed::TraceTable& t, double from, double to, double rate, double tolerance) {
  const std::vector<double> rates = frameRates(t, from, to);
  if (rates.empty()) return 0;
  std::size_t onRate = 0;
  // The comparison adds 0 or 1, and the tolerance scales with the rate, so a rate of 0 admits only
  // frames exactly at rest.
  for (double r : rates) onRate += std::fabs(r - rate) <= tolerance * std::fabs(rate);
  return static_cast<double>(onRate) / rates.size();
}

double panLatency(const testbed::TraceTable& t, double pressedClock) {
  std::size_t after = 0;
  while (after < t.rows() && t.number(after, "clock") <= pressedClock) ++after;
  // Three rows before the press are needed for the rest check, and one after it to look for
  // movement.
  if (after < 3 || after >= t.rows()) return NAN;
  const std::size_t before = after - 1;
  if (std::fabs(headingStep(t, before - 2, before)) > kAtRestDegrees) return NAN;
  for (std::size_t i = after; i < t.rows(); ++i) {
    // Each frame is measured against the last frame before the press, so slow drift adds up until
    // it passes the threshold.
    if (std::fabs(headingStep(t, before, i)) > kMovedDegrees) return t.number(i, "clock") - pressedClock;
  }
  return NAN;
}

}  // namespace zelto::e2e
