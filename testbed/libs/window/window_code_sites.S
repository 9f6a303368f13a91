# WINDOW.DLL's code at the simulator's fixed offsets from the image base.
#
# The section .init is the first thing in the library's code section, which starts at RVA
# 0x1000, so AT(offset) places the next byte at image base + offset. Code inside the ranges the
# module checks uses no absolute address (the loader would relocate it); absolute addresses sit
# exactly where the simulator's own do: the zoom scale at +9396, the eye scale at +9794, +9824
# and +9854, the zoom factor at +10541, the name tables' routine tables at descriptor + 20 and
# the name variables at site + 1. Calls between these routines and into the C++ routines are
# relative. Padding is int3 (0xCC). The calling conventions are in testbed/README.md.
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
    AT 9376
    .globl _windowScaledZoom
_windowScaledZoom:
    mov ecx, [esp + 4]
    movzx eax, word ptr [ecx + 688]
    push eax
    mov eax, esp
    FLOW_TO 9390
    fild dword ptr [eax]
    mov edx, ecx
    fmul dword ptr [_windowZoomScale]      # absolute address at +9396
    pop eax
    ret

# ---- Eye point: void windowComputeEye(uint8_t* view, uint8_t* eyeRecord) ---------------------
# (eye offset + the mode's base eye offset) x the eye scale into the record's three f64, then
# the eye routine with the record (the patch site, +9868).
    AT 9740
    .globl _windowComputeEye
_windowComputeEye:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov esi, [ebp + 8]
    mov edi, [ebp + 12]
    mov eax, [esi + 32]
    imul eax, eax, 6
    lea ebx, [esi + eax]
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

    AT 12003
    .globl _windowUpdatePosition
_windowUpdatePosition:                     # cdecl (view, positionRecord)
    push ebp
    mov ebp, esp
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
    call _windowPositionRoutine            # +12012, displacement -673
    add esp, 8
    pop ebp
    ret

# ---- Exterior camera: cdecl (view, eyeRecord, camera) ---------------------------------------
    AT 12064
_windowAlternativeExterior:
    jmp _standinAlternativeExterior

    AT 14720
_windowUsualExterior:
    jmp _standinUsualExterior

    AT 14971
    .globl _windowAlternativeCamera
_windowAlternativeCamera:
    push ebp
    mov ebp, esp
    push dword ptr [ebp + 16]
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
    call _windowAlternativeExterior        # +14983, displacement -2924
    add esp, 12
    pop ebp
    ret
    .globl _windowExteriorCamera
_windowExteriorCamera:
    push ebp
    mov ebp, esp
    push dword ptr [ebp + 16]
    push dword ptr [ebp + 12]
    push dword ptr [ebp + 8]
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
