// The module's entries: the simulator's init and deinit, and the library entry.
#pragma once

#include "common/view_block.h"

namespace zelto::module {

// Called by the simulator through `Linkage` on its main thread.
void moduleInit();
void moduleDeinit();

// The shared view block exported as "ZeltoFineView".
ViewBlock& viewBlock();

}  // namespace zelto::module
