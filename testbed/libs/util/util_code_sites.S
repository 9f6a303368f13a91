# UTIL.DLL's code at the simulator's fixed offsets (see window/window_code_sites.S).
    .intel_syntax noprefix
    .section .init, "xr"
    .macro AT offset
    .org \offset - 0x1000, 0xCC
    .endm

# ---- int32_t utilUnitNumber(const char* unitName): -1 for an unknown unit --------------------
    AT 0x8500
    .globl _utilUnitNumber
_utilUnitNumber:
    jmp _standinUnitNumber
    AT 0x8540
