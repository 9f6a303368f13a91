// The performance counter, read at the edges: the module's decisions take its values as input.
#pragma once

#include <windows.h>

#include <cstdint>

namespace zelto::module {

inline std::int64_t counterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Seconds per counter tick, or 0 when the counter is unavailable.
inline double secondsPerCounterTick() {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
  return 1.0 / double(frequency.QuadPart);
}

}  // namespace zelto::module
