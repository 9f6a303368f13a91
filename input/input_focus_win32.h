// The foreground facts behind the focus rule, read by the camera thread each tick.
#pragma once

#include <windows.h>

#include "input/input_exchange.h"

namespace zelto::input {

// `simWindow`: the simulator's main window, or nullptr when it has none.
FocusFacts readFocusFacts(HWND simWindow);

}  // namespace zelto::input
