// The library entry, and the simulator's init and deinit entries, in the order they must run.
#include "module/module_entry_win32.h"

#include <windows.h>

#include <string>

#include "common/view_block_module.h"
#include "module/camera_patches_win32.h"
#include "common/performance_counter_win32.h"
#include "module/incompatible_modules.h"
#include "module/launch_marker.h"
#include "module/menu_hooks_win32.h"
#include "module/pose_reader_win32.h"
#include "module/program_start_win32.h"
#include "module/variable_sampler_win32.h"
#include "module/view_name_patches_win32.h"

namespace zelto::module {
namespace {

HMODULE ownHandle = nullptr;

bool isPlainFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// False (refuse the load) when an incompatible module sits beside this one; the user is told.
bool passesIncompatibleModuleCheck(HMODULE self) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return true;
  const auto folder = folderOf(std::wstring_view(path, length));
  if (!folder) return true;
  const std::wstring present = presentIncompatibleModules(*folder, &isPlainFile);
  if (present.empty()) return true;
  MessageBoxW(nullptr, incompatibleModulesMessage(present).c_str(), kMessageCaption,
              kIncompatibleMessageStyle);
  return false;
}

// Everything the module changed in the simulator, undone newest first.
void undoEverything() {
  clearVariableSampler();
  removeMenuHooks();
  undoViewNamePatches();
  undoCameraPatches();
}

}  // namespace

PoseReader& simulatorPoseReader() {
  static PoseReader reader;
  return reader;
}

void moduleInit() {
  ViewBlock& block = viewBlock();
  const bool patched = installCameraPatches(block);
  setModuleStatus(block, patched ? ModuleStatus::Ready : ModuleStatus::Refused);
  if (patched) {
    const double secondsPerTick = secondsPerCounterTick();
    if (secondsPerTick > 0) {
      installMenuHooks(block, secondsPerTick);
      installViewNamePatches(block, secondsPerTick);
    }
    setUpVariableSampler(block);
  }
  startProgramFromMarker(ownHandle);
}

void moduleDeinit() {
  undoEverything();
  setModuleStatus(viewBlock(), ModuleStatus::Off);
}

}  // namespace zelto::module

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  using namespace zelto::module;
  if (reason == DLL_PROCESS_ATTACH) {
    ownHandle = instance;
    DisableThreadLibraryCalls(instance);
    return passesIncompatibleModuleCheck(instance) ? TRUE : FALSE;
  }
  // An unload without the deinit entry; at process end (reserved set) nothing needs restoring.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) undoEverything();
  return TRUE;
}
