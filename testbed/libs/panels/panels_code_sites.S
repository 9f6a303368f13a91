# PANELS.DLL's code at the simulator's fixed offsets (see window/window_code_sites.S). The
# absolute addresses at +300689 and +300834 name this library's import entries for SIM1's and
# UTIL's records.
    .intel_syntax noprefix
    .section .init, "xr"
    .macro AT offset
    .org \offset - 0x1000, 0xCC
    .endm

# ---- double panelsReadVariable(uint32_t firstWord, int32_t unit, uint32_t secondWord) --------
    AT 300688
    .globl _panelsReadVariable
_panelsReadVariable:
    mov eax, offset _ImportTable           # {25, SIM1's record}; absolute address at +300689
    mov eax, [eax + 4]
    push dword ptr [esp + 12]
    push dword ptr [esp + 12]
    push dword ptr [esp + 12]
    push eax
    call _standinPanelsRead
    add esp, 16
    ret

# ---- int32_t panelsUnitLookup(const char* unitName): -1 for an unknown unit ------------------
    AT 300832
    .globl _panelsUnitLookup
_panelsUnitLookup:
    lea ecx, [_ImportTable + 8]            # {20, UTIL's record}; absolute address at +300834
    mov ecx, [ecx + 4]
    push dword ptr [esp + 4]
    call dword ptr [ecx + 528]             # UTIL's unit routine
    add esp, 4
    ret
    AT 300864
