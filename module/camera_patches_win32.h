// The camera patches: the simulator's code checked against the supported build, then five call
// patches that hand the program's pose and zoom to the simulator's camera.
#pragma once

#include <cstdint>

#include "common/view_block.h"

namespace zelto::module {

// The simulator's routines behind the patched call sites (cdecl, as the simulator calls them).
using PositionRoutine = void (*)(std::uint8_t* view, const std::uint8_t* positionRecord);

// What the hooks need each frame, resolved once at installation.
struct CameraContext {
  ViewBlock* block = nullptr;
  double secondsPerTick = 0;
  const std::uint8_t* globalRecord = nullptr;  // GLOBAL.DLL's Linkage: the current view
  const std::uint8_t* windowRecord = nullptr;  // WINDOW.DLL's Linkage: the view records
  const float* zoomFactor = nullptr;           // the simulator's zoom factor variable
  float zoomScale = 0;                         // 0.0625, checked
  double eyeScale = 0;                         // 1/256, checked
  PositionRoutine positionRoutine = nullptr;
  std::uintptr_t alternativeExterior = 0;  // cdecl, the view object first
  std::uintptr_t usualExterior = 0;
};

// True when installed, or already installed. Any failed check or patch leaves nothing changed.
bool installCameraPatches(ViewBlock& block);
void undoCameraPatches();

// Used by the hooks (camera_hooks_win32.cpp).
const CameraContext& cameraContext();
std::uint8_t* currentViewObject(const CameraContext& context);

// The hook entry points that the patches call.
std::uintptr_t zoomHookAEntry();
std::uintptr_t zoomHookBEntry();
std::uintptr_t eyeHookEntry();
std::uintptr_t exteriorHookEntry();
std::uintptr_t positionHookEntry();

}  // namespace zelto::module
