// What the stand-in's code after a patched site found broken of the site's contract. The code
// after each site checks what the simulator's own code there relies on (the registers and the
// x87 state the site keeps or returns) and reports a fault here; fs9.exe takes the faults each
// frame into its log and trace. Shared by the assembly (numbers only) and the C++ code.
#pragma once

// Sites, numbered for the fault word: each has five fault bits at 5 x (site - 1).
#define SITE_ZOOM_A 1    // G3D +97241
#define SITE_ZOOM_B 2    // WINDOW +9390
#define SITE_EYE 3       // WINDOW +9868
#define SITE_EXTERIOR 4  // WINDOW +15005
#define SITE_POSITION 5  // WINDOW +12012
#define SITE_COUNT 5

#define FAULT_ECX 1           // ECX not what the site keeps (the view) or passes on
#define FAULT_EDX 2           // EDX not what the site keeps or passes on
#define FAULT_X87_STACK 4     // the caller's x87 value lost, or the stack not as the site left it
#define FAULT_CONTROL_WORD 8  // the x87 control word (the renderer's precision) changed
#define FAULT_CALLEE_SAVED 16 // EBX, ESI or EDI changed across a call
#define FAULT_BITS 5

#ifndef __ASSEMBLER__
#include <cstdint>
#include <string>

namespace zelto::testbed {

inline constexpr std::uint32_t siteFaultWord(std::uint32_t site, std::uint32_t bits) {
  return bits << (FAULT_BITS * (site - 1));
}

// "zoom B: EDX, x87 stack; exterior: ECX" for a fault word; empty for none.
std::string describeSiteFaults(std::uint32_t word);

}  // namespace zelto::testbed
#endif
