// The performance counter, read at the edges: the clocks of the camera, the link and the module
// take its values as input.
#pragma once

#include <windows.h>

#include <cstdint>

namespace zelto {

inline std::int64_t counterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Seconds per counter tick, or 0 when the counter is unavailable (every interval is then 0).
inline double secondsPerCounterTick() {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
  return 1.0 / static_cast<double>(frequency.QuadPart);
}

// The counter's value `seconds` ago.
inline std::int64_t counterSecondsAgo(double seconds) {
  const double perTick = secondsPerCounterTick();
  return perTick > 0 ? counterNow() - static_cast<std::int64_t>(seconds / perTick) : counterNow();
}

}  // namespace zelto
