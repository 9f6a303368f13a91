/*
 * Turns a fault word into text, walking the sites in order and naming each set fault bit under its
 * site.
 */
#include "testbed/core/site_faults.h"

namespace zelto::testbed {

std::string describeSiteFaults(std::uint32_t word) {
  static const char* const kSites[SITE_COUNT] = {"zoom A", "zoom B", "eye", "exterior", "position"};
  static const char* const kFaults[FAULT_BITS] = {"ECX", "EDX", "x87 stack", "x87 control word",
                                                  "EBX/ESI/EDI"};
  std::string text;
  for (std::uint32_t site = 1; site <= SITE_COUNT; ++site) {
    // Word 0x30 gives site 1 the bits 16 (EBX/ESI/EDI) and site 2 the bits 1 (ECX), so the text is
    // "zoom A: EBX/ESI/EDI; zoom B: ECX".
    const std::uint32_t bits = (word >> (FAULT_BITS * (site - 1))) & ((1u << FAULT_BITS) - 1);
    if (bits == 0) continue;
    if (!text.empty()) text += "; ";
    text += kSites[site - 1];
    const char* separator = ": ";
    for (std::uint32_t b = 0; b < FAULT_BITS; ++b) {
      if ((bits & (1u << b)) == 0) continue;
      text += separator;
      text += kFaults[b];
      separator = ", ";
    }
  }
  return text;
}

}  // namespace zelto::testbed
