# G3D.DLL's code at the simulator's fixed offsets (see window/window_code_sites.S for the
# placement). No absolute address inside the checked ranges.
    .intel_syntax noprefix
    .section .init, "xr"
    .macro AT offset
    .org \offset - 0x1000, 0xCC
    .endm
    .macro FLOW_TO offset
    .org \offset - 0x1000, 0x90
    .endm

# ---- Zoom read A: double g3dReadZoom(const uint8_t* view) ------------------------------------
# The raw zoom (+688) as a float. The patch site is +97241, 15 bytes: view in ECX, result in
# ST(0).
    AT 97235
    .globl _g3dReadZoom
_g3dReadZoom:
    mov ecx, [esp + 4]
    xor eax, eax
    FLOW_TO 97241
    mov ax, word ptr [ecx + 688]
    push eax
    fild dword ptr [esp]
    pop eax
    FLOW_TO 97256
    ret
    AT 97264
