// The view menu: Zelto's names on the simulator's three view entries while the program steers
// the camera, and the user's picks of them recorded for the program.
#pragma once

#include "common/view_block.h"

namespace zelto::module {

// Builds the view names from the simulator's language.dll and hooks the current thread's
// window calls and messages. Nothing when already installed; false when language.dll gave no
// name or a hook could not be installed (a hook that did install stays).
bool installMenuHooks(ViewBlock& block, double secondsPerTick);
void removeMenuHooks();

}  // namespace zelto::module
