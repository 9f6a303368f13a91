# WINDOW.DLL's code at the simulator's fixed offsets from the image base.
#
# The section .init is the first thing in the library's code section, which starts at RVA
# 0x1000, so AT(offset) places the next byte at image base + offset. Code inside the ranges the
# module checks uses no absolute address (the loader would relocate it); absolute addresses sit
# exactly where the simulator's own do: the zoom scale at +9396, the eye scale at +9794, +9824
# and +9854, the zoom factor at +10541, the name tables' routine tables at descriptor + 20 and
# the name variables at site + 1. Calls between these routines and into the C++ routines are
# relative. Padding is int3 (0xCC). The calling conventions are in testbed/README.md.
#include "testbed/core/site_faults.h"
#include "testbed/libs/shared/site_checks.inc"
    .intel_syntax noprefix
    .section .init, "xr"
    .macro AT offset
    .org \offset - 0x1000, 0xCC
    .endm
    # The same inside a routine's flow: no-operation bytes up to the offset.
    .macro FLOW_TO offset
    .org \offset - 0x1000, 0x90
    .endm

# ---- Zoom read B: float windowScaledZoom(const uint8_t* view) -------------------------------
# The raw zoom (+688) x the zoom scale. The patch site is +9390, 10 bytes: view in ECX, the
# raw zoom as an i32 at [EAX] (= [ESP] at the site), result in ST(0), EDX = ECX afterwards.
# The routine runs at the renderer's 24-bit precision with a value of its own on the x87 stack
# across the site; the code after the site checks all of it (site_checks.inc).
    AT 9344
    .globl _windowScaledZoom
_windowScaledZoom:
    ZOOM_SITE_ENTRY
    mov ecx, [esp + 12]
    movzx eax, word ptr [ecx + 688]
    push eax
    mov eax, esp
    FLOW_TO 9390
    fild dword ptr [eax]
    mov edx, ecx
    fmul dword ptr [_windowZoomScale]      # absolute address at +9396
    pop eax                                # +9400
    jmp _windowAfterZoomB

# ---- Eye point: void windowComputeEye(uint8_t* view, uint8_t* eyeRecord) ---------------------
# (eye offset + the mode's base eye offset) x the eye scale into the record's three f64, then
# the eye routine with the record (the patch site, +9868). EBX, ESI and EDI stay live across the
# site and are checked after it, with the control word and the x87 stack.
    AT 9740
    .globl _windowComputeEye
_windowComputeEye:
    CDECL_SITE_FRAME
    mov esi, [ebp + 8]
    mov edi, [ebp + 12]
    mov eax, [esi + 32]
    imul eax, eax, 6
    lea ebx, [esi + eax]
    push ebx                               # [ebp - 20]: EBX as it must come back
    FLOW_TO 9780
    fild word ptr [esi + 284]
    fiadd word ptr [ebx + 290]
    fmul qword ptr [_windowEyeScale]       # absolute address at +9794
    fstp qword ptr [edi + 8]
    FLOW_TO 9810
    fild word ptr [esi + 286]
    fiadd word ptr [ebx + 292]
    fmul qword ptr [_windowEyeScale]       # +9824
    fstp qword ptr [edi + 16]
    FLOW_TO 9840
    fild word ptr [esi + 288]
    fiadd word ptr [ebx + 294]
    fmul qword ptr [_windowEyeScale]       # +9854
    fstp qword ptr [edi + 24]
    FLOW_TO 9867
    push edi
    call _windowEyeRoutine                 # +9868
    pop ecx
    push dword ptr [ebp - 16]
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
    push dword ptr [ebp - 20]
    push SITE_EYE
    call _standinCheckCdeclSite
    lea esp, [ebp - 12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret

# The simulator's own eye routine leaves the eye point as it is.
    AT 9920
_windowEyeRoutine:
    ret

# ---- Zoom factor: float windowZoomFactor() -------------------------------------------------
    AT 10539
    .globl _windowZoomFactor
_windowZoomFactor:
    fld dword ptr [_windowZoomFactorValue] # absolute address at +10541
    ret

# ---- Position: the position routine and the update that calls it ----------------------------
    AT 11344
_windowPositionRoutine:                    # cdecl (view, positionRecord)
    jmp _standinPositionRoutine

    AT 11984
    .globl _windowUpdatePosition
_windowUpdatePosition:                     # cdecl (view, positionRecord)
    CDECL_SITE_FRAME
    mov ebx, [ebp + 8]
    mov esi, [ebp + 12]
    lea edi, [ebx + esi]
    push esi
    push ebx
    FLOW_TO 12012
    call _windowPositionRoutine            # +12012, displacement -673
    add esp, 8
    push dword ptr [ebp - 16]
    mov eax, [ebp + 8]
    add eax, [ebp + 12]
    push eax
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
    push SITE_POSITION
    call _standinCheckCdeclSite
    lea esp, [ebp - 12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret

# ---- Exterior camera: cdecl (view, eyeRecord, camera) ---------------------------------------
# The site passes the view and the eye record in ECX and EDX as well; the routines behind it
# rely on them (the C++ routines get them as two more arguments and check them).
    .macro EXTERIOR_ROUTINE routine
    push edx
    push ecx
    push dword ptr [esp + 20]
    push dword ptr [esp + 20]
    push dword ptr [esp + 20]
    call \routine
    add esp, 20
    ret
    .endm

    AT 12064
_windowAlternativeExterior:
    EXTERIOR_ROUTINE _standinAlternativeExterior

    AT 14720
_windowUsualExterior:
    EXTERIOR_ROUTINE _standinUsualExterior

    AT 14971
    .globl _windowAlternativeCamera
_windowAlternativeCamera:
    push ebp
    mov ebp, esp
    push dword ptr [ebp + 16]
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
    call _windowAlternativeExterior        # +14983, displacement -2924
    leave
    ret
    .globl _windowExteriorCamera
_windowExteriorCamera:                     # +14990
    push ebp
    mov ebp, esp
    mov ecx, [ebp + 8]
    mov edx, [ebp + 12]
    push dword ptr [ebp + 16]
    push edx
    push ecx
    FLOW_TO 15005
    call _windowUsualExterior              # +15005, displacement -290
    add esp, 12
    pop ebp
    ret

# ---- View names ---------------------------------------------------------------------------
# Two name tables. A descriptor holds its tag, the routine count and, at +20, the address of
# its six routines for view modes 1 to 6. Each routine returns the mode's name variable.
    .macro NAME_ROUTINE mode, pad
    mov eax, [_viewNameVariables + \mode * 4]
    ret
    .fill \pad, 1, 0xCC
    .endm

    AT 36672
    .globl _windowNameDescriptor0
_windowNameDescriptor0:
    .ascii "VIEWCAPTION"
    .fill 6, 1, 0
    .byte 6, 0, 0
    .long _windowNameRoutines0             # descriptor + 20
    .fill 6, 1, 0
_windowNameA2: NAME_ROUTINE 2, 0           # +36702
_windowNameA3: NAME_ROUTINE 3, 0           # +36708
_windowNameA4: NAME_ROUTINE 4, 0           # +36714
_windowNameA1: NAME_ROUTINE 1, 2
_windowNameA5: NAME_ROUTINE 5, 2
_windowNameA6: NAME_ROUTINE 6, 2

    AT 38208
    .globl _windowNameDescriptor1
_windowNameDescriptor1:
    .ascii "VIEWLABEL\0\0"
    .fill 6, 1, 0
    .byte 6, 0, 0
    .long _windowNameRoutines1             # descriptor + 20
    AT 38255
_windowNameB2: NAME_ROUTINE 2, 1           # +38255
    AT 38278
_windowNameB3: NAME_ROUTINE 3, 1           # +38278
    AT 38301
_windowNameB4: NAME_ROUTINE 4, 1           # +38301
_windowNameB1: NAME_ROUTINE 1, 2
_windowNameB5: NAME_ROUTINE 5, 2
_windowNameB6: NAME_ROUTINE 6, 2
    AT 38400

# ---- After the sites: the checks, outside the checked ranges ------------------------------------
    .text
_windowAfterZoomB:
    ZOOM_SITE_CHECK SITE_ZOOM_B, 1
    DEFINE_CDECL_SITE_CHECK

# ---- Data: the routine tables, the scales and the zoom factor --------------------------------
    .data
    .balign 4
_windowNameRoutines0:
    .long _windowNameA1, _windowNameA2, _windowNameA3, _windowNameA4, _windowNameA5, _windowNameA6
_windowNameRoutines1:
    .long _windowNameB1, _windowNameB2, _windowNameB3, _windowNameB4, _windowNameB5, _windowNameB6
    .globl _windowZoomFactorValue
_windowZoomFactorValue:
    .float 1.0
    .section .rdata, "dr"
    .balign 8
_windowEyeScale:
    .double 0.00390625
_windowZoomScale:
    .float 0.0625
