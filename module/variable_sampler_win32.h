// The simulator's variable functions, found in SIM1.DLL, PANELS.DLL and UTIL.DLL, feeding the
// block's ring of 47 variables on every aircraft publication.
#pragma once

#include "common/view_block.h"
#include "common/view_block_module.h"

namespace zelto::module {

// True when the simulator's variable functions were found and sampling into `block` started.
bool setUpVariableSampler(ViewBlock& block);
// Stops all sampling.
void clearVariableSampler();
// The sampler to offer samples to, or nullptr when none is set up.
VariableSampler* activeVariableSampler();

}  // namespace zelto::module
