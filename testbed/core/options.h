// fs9.exe's command line: /scenario:FILE, /trace:FILE and /log:FILE, each at most once, in any
// order (a switch is matched without regard to case). Anything else is refused.
#pragma once

#include <string>
#include <vector>

namespace zelto::testbed {

struct StandInOptions {
  bool ok = false;
  std::wstring scenarioPath;  // empty: run until the window is closed
  std::wstring tracePath;     // empty: no trace
  std::wstring logPath;       // empty: no log
  std::wstring error;         // the argument that was refused
};

// `arguments` without the program's own name.
StandInOptions parseStandInOptions(const std::vector<std::wstring>& arguments);

}  // namespace zelto::testbed
