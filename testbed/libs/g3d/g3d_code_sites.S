# G3D.DLL's code at the simulator's fixed offsets (see window/window_code_sites.S for the
# placement). No absolute address inside the checked ranges.
#include "testbed/core/site_faults.h"
#include "testbed/libs/shared/site_checks.inc"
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
# ST(0). The routine runs at the renderer's 24-bit precision with a value of its own on the x87
# stack across the site; the code after the site checks ECX and the x87 state (site_checks.inc).
    AT 97200
    .globl _g3dReadZoom
_g3dReadZoom:
    ZOOM_SITE_ENTRY
    mov ecx, [esp + 12]
    FLOW_TO 97239
    xor eax, eax
    FLOW_TO 97241
    mov ax, word ptr [ecx + 688]
    push eax
    fild dword ptr [esp]
    pop eax
    FLOW_TO 97256
    jmp _g3dAfterZoomA
    AT 97264

    .text
_g3dAfterZoomA:
    ZOOM_SITE_CHECK SITE_ZOOM_A, 0
