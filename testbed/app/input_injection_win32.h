// Keyboard and mouse input sent with SendInput, as a user's devices would: it goes to whichever
// window has the focus, past every low-level hook on the way.
#pragma once

#include "testbed/core/scenario.h"

namespace zelto::testbed {

bool sendKey(unsigned virtualKey, bool down, bool extended);
bool sendMouseButton(MouseButton button, bool down);
bool sendMouseMove(int dx, int dy);
bool sendWheel(int delta);

}  // namespace zelto::testbed
