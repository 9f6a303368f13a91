// The clocks of the interface measurements under Wine.
#pragma once

#include <windows.h>

namespace zelto::bench {

inline double milliseconds(LONGLONG ticks, LONGLONG frequency) { return 1000.0 * ticks / frequency; }

// The calling thread's own processor time so far, in milliseconds (what a loaded machine's other
// processes do not add to).
inline double threadCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return (ticks(kernel) + ticks(user)) / 10000.0;
}

}  // namespace zelto::bench
