/*
 * Checks that the loaded simulator libraries match the supported build's bytes, then gathers the
 * addresses and constants that the camera hooks read each frame into one shared CameraContext.
 * After that it redirects five code sites to the hook entry points. resolveCamera runs every check
 * before anything is written. installCameraPatches publishes the context before the first patch,
 * because a hook can run as soon as its site is rewritten. Applied patches are recorded in
 * cameraPatches, which makes a repeated install return at once and lets a failed install or
 * undoCameraPatches put the original bytes back.
 */
#include "module/camera_patches_win32.h"

#include <cstring>

#include "common/sim_layout.h"
#include "module/check_tables.h"
#include "module/code_memory_win32.h"
#include "common/performance_counter_win32.h"
#include "module/simulator_libraries_win32.h"

namespace zelto::module {
namespace {

namespace window = sim::window_dll;

constexpr std::uint32_t kZoomScaleBits = 0x3D800000;  // 0.0625f
constexpr double kExpectedEyeScale = 0.00390625;      // 1/256

// The hooks read this through cameraContext(); it is assigned only after every check has passed,
// so they never see a half-resolved context.
CameraContext context;
// installCameraPatches treats a non-empty list as already installed.
PatchList cameraPatches;

// The target of the near call at image + offset, when its displacement is the expected one.
bool callTarget(const LoadedImage& image, std::uint32_t offset, std::int32_t displacement,
                std::uintptr_t& target) {
  // The 32-bit word after the one-byte call opcode is the displacement; matching it shows the call
  // still points where the supported build's does.
  if (std::int32_t(readImageWord(image, offset + 1)) != displacement) return false;
  // A near call is relative to the next instruction, five bytes on: a call at offset 0x100 with
  // displacement 0x40 lands at image + 0x145.
  target = image.address() + offset + 5 + displacement;
  return true;
}

bool resolveEyeScale(const LoadedImage& window, double& scale) {
  std::uintptr_t first = 0;
  // All listed instructions must refer to one variable: the first pointer is taken and each later
  // one must equal it.
  for (std::uint32_t offset : window::kEyeScalePointers) {
    std::uintptr_t pointer = 0;
    if (!imagePointer(window, offset, 8, pointer)) return false;
    if (first != 0 && pointer != first) return false;
    first = pointer;
  }
  std::memcpy(&scale, reinterpret_cast<const void*>(first), sizeof(scale));
  // Exact comparison works because 1/256 is exactly representable; any other value refuses
  // installation.
  return scale == kExpectedEyeScale;
}

// Every check of the installation, in order; fills `out` when all pass.
bool resolveCamera(ViewBlock& block, CameraContext& out, LoadedImage& g3d, LoadedImage& window) {
  LoadedImage global;
  if (kSupportedBuild.buildName == nullptr) return false;
  if (!findLoadedLibrary(sim::kG3dDll, g3d) || !findLoadedLibrary(sim::kWindowDll, window) ||
      !findLoadedLibrary(sim::kGlobalDll, global)) {
    return false;
  }
  // Code bytes are compared before any address is read out of them, so the offsets used below sit
  // in the expected instructions.
  if (!checkTablePasses(g3d, kSupportedBuild.g3d) ||
      !checkTablePasses(window, kSupportedBuild.windowCamera)) {
    return false;
  }
  out.globalRecord = linkageRecord(global);
  out.windowRecord = linkageRecord(window);
  if (out.globalRecord == nullptr || out.windowRecord == nullptr) return false;

  std::uintptr_t zoomFactor = 0, zoomScale = 0;
  if (!imagePointer(window, window::kZoomFactorPointer, 4, zoomFactor)) return false;
  if (!imagePointer(window, window::kZoomScalePointer, 4, zoomScale)) return false;
  std::uint32_t scaleBits;
  std::memcpy(&scaleBits, reinterpret_cast<const void*>(zoomScale), 4);
  // The variable must hold the checked bit pattern; the context then stores the layout constant,
  // not a pointer to the live value.
  if (scaleBits != kZoomScaleBits) return false;
  out.zoomFactor = reinterpret_cast<const float*>(zoomFactor);
  out.zoomScale = sim::kZoomScale;
  if (!resolveEyeScale(window, out.eyeScale)) return false;

  out.secondsPerTick = secondsPerCounterTick();
  // A zero or negative tick length would break every elapsed-time computation, so it refuses
  // installation.
  if (out.secondsPerTick <= 0) return false;

  std::uintptr_t position = 0, alternative = 0, usual = 0;
  // The position target is stored as a callable routine, the two exterior targets as raw
  // addresses.
  if (!callTarget(window, window::kPositionCall, window::kPositionCallDisplacement, position) ||
      !callTarget(window, window::kAltExteriorCall, window::kAltExteriorCallDisplacement,
                  alternative) ||
      !callTarget(window, window::kExteriorCall, window::kExteriorCallDisplacement, usual)) {
    return false;
  }
  out.positionRoutine = reinterpret_cast<PositionRoutine>(position);
  out.alternativeExterior = alternative;
  out.usualExterior = usual;
  out.block = &block;
  return true;
}

}  // namespace

const CameraContext& cameraContext() { return context; }

std::uint8_t* currentViewObject(const CameraContext& ctx) {
  return reinterpret_cast<std::uint8_t*>(std::uintptr_t(recordWord(ctx.globalRecord, sim::kCurrentViewWord)));
}

bool installCameraPatches(ViewBlock& block) {
  // A non-empty list means the patches are in place, so repeated calls neither re-check nor patch
  // twice.
  if (!cameraPatches.empty()) return true;
  CameraContext resolved;
  LoadedImage g3d, window;
  if (!resolveCamera(block, resolved, g3d, window)) return false;
  // The hooks may run as soon as the first patch is written.
  context = resolved;

  // Each site's length bytes are replaced by a call to its hook; the exterior and position sites
  // are the five-byte calls verified by callTarget.
  struct Site {
    std::uintptr_t address;
    std::uint32_t length;
    std::uintptr_t hook;
  } const sites[] = {
      {g3d.address() + sim::g3d_dll::kZoomReadSite, sim::g3d_dll::kZoomReadSiteLength,
       zoomHookAEntry()},
      {window.address() + window::kZoomReadSite, window::kZoomReadSiteLength, zoomHookBEntry()},
      {window.address() + window::kEyeCall, 5, eyeHookEntry()},
      {window.address() + window::kExteriorCall, 5, exteriorHookEntry()},
      {window.address() + window::kPositionCall, 5, positionHookEntry()},
  };
  ProcessCodeMemory memory;
  for (const Site& site : sites) {
    if (applyCallPatch(cameraPatches, memory, site.address, site.length, site.hook) !=
        PatchResult::Applied) {
      // Rolling back the patches already applied leaves the code as it was before this call.
      undoPatches(cameraPatches, memory);
      return false;
    }
  }
  return true;
}

void undoCameraPatches() {
  ProcessCodeMemory memory;
  undoPatches(cameraPatches, memory);
}

}  // namespace zelto::module
