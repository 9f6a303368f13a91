# SIM1.DLL's code at the simulator's fixed offsets (see window/window_code_sites.S).
    .intel_syntax noprefix
    .section .init, "xr"
    .macro AT offset
    .org \offset - 0x1000, 0xCC
    .endm

# ---- int sim1VariableLookup(const char* name, uint32_t words[2]) -----------------------------
# Nonzero when the simulator knows the variable; fills the two words the reader takes.
    AT 10128
    .globl _sim1VariableLookup
_sim1VariableLookup:
    jmp _standinSim1Lookup
    AT 10240
