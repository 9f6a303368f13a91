// The faults that one library's code after its sites found (testbed/core/site_faults.h): the
// assembly reports them through standinSiteFault, fs9.exe takes them through TakeSiteFaults.
// Included by exactly one source file of each library that has sites.
#pragma once

#include <cstdint>

#include "testbed/core/site_faults.h"

namespace zelto::testbed {
inline std::uint32_t librarySiteFaults = 0;
}

extern "C" {
void standinSiteFault(std::uint32_t site, std::uint32_t bits) {
  zelto::testbed::librarySiteFaults |= zelto::testbed::siteFaultWord(site, bits);
}

// The faults since the last call, as a fault word; clears them.
__declspec(dllexport) std::uint32_t TakeSiteFaults() {
  const std::uint32_t faults = zelto::testbed::librarySiteFaults;
  zelto::testbed::librarySiteFaults = 0;
  return faults;
}
}
