// The main window's status line, from the simulator link's state.
#pragma once

#include <cstdint>

namespace zelto {

// The link's state as the camera engine publishes it (the simulator's and the module's).
struct LinkReport {
  std::uint32_t simState = 0;     // 0 not running, 1 cannot be opened, 2 starting, 3 waiting for the flight, 4 flying
  std::uint32_t moduleState = 0;  // 0 missing, 1 another Zelto's, 2 starting, 3 unsupported build, 4 active
};

inline constexpr unsigned kModuleConnectionOkText = 300;

// The string shown in the status line, 0 for an empty line.
inline unsigned statusLineTextId(const LinkReport& link) {
  const bool simulatorUp = link.simState == 3 || link.simState == 4;
  return simulatorUp && link.moduleState == 4 ? kModuleConnectionOkText : 0;
}

}  // namespace zelto
