// Scenario files: any bytes are refused whole with a line number, or give commands in time order
// with finite values that the clock hands out exactly once each.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "testbed/core/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelto::testbed;
  const ScenarioParse p = parseScenario({reinterpret_cast<const char*>(data), size});
  if (!p.ok) {
    if (p.errorLine < 1 || p.error.empty() || !p.commands.empty()) std::abort();
    return 0;
  }
  double previous = 0;
  for (const ScenarioCommand& c : p.commands) {
    if (!(c.timeSeconds >= previous) || c.line < 1) std::abort();
    for (double v : c.values) {
      if (!std::isfinite(v)) std::abort();
    }
    previous = c.timeSeconds;
  }
  ScenarioClock clock(p.commands);
  std::size_t handed = 0;
  while (clock.nextDue(1e9) != nullptr) ++handed;
  if (handed != p.commands.size() || !clock.finished()) std::abort();
  return 0;
}
