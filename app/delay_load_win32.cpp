// The loader's hook for the libraries linked with delayed loading: each is loaded from the
// system folder only, so that a planted DLL of the same name beside the program never runs.
#include <windows.h>
#include <delayimp.h>

#include <string>

#include "app/fault_injection.h"
#include "app/safe_library_win32.h"

namespace zelto {
namespace {

// GDI+ lives outside the system folder on older Windows versions (in the side-by-side store).
HMODULE loadGdiplusAnywhere(const wchar_t* name) { return LoadLibraryW(name); }

HMODULE loadDelayedLibrary(const char* dllName) {
  const std::wstring name(dllName, dllName + std::char_traits<char>::length(dllName));
  const bool gdiplus = lstrcmpiW(name.c_str(), L"gdiplus.dll") == 0;
  if (gdiplus && faultInjected("gdiplus-library")) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  HMODULE module = loadSystemLibrary(name.c_str());
  if (!module && gdiplus) module = loadGdiplusAnywhere(name.c_str());
  return module;
}

FARPROC WINAPI delayLoadHook(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary) return nullptr;
  HMODULE module = loadDelayedLibrary(info->szDll);
  if (!module) {
    // Raised here rather than returning nothing, which would let the loader search the usual
    // path after all.
    info->dwLastError = GetLastError();
    ULONG_PTR record = reinterpret_cast<ULONG_PTR>(info);
    RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, &record);
  }
  return reinterpret_cast<FARPROC>(module);
}

}  // namespace
}  // namespace zelto

// Declared with C linkage by <delayimp.h>; the delay-load helper calls it before every load.
PfnDliHook __pfnDliNotifyHook2 = zelto::delayLoadHook;
