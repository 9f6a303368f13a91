// Zelto's names for the simulator's three views while the program steers the camera: the
// simulator's name routines in WINDOW.DLL's two name tables, patched to ask the module.
#pragma once

#include "common/view_block.h"

namespace zelto::module {

// True when installed or already installed; nothing is patched unless all six sites check out.
bool installViewNamePatches(ViewBlock& block, double secondsPerTick);
void undoViewNamePatches();

}  // namespace zelto::module
