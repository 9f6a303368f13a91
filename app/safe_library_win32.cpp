#include "app/safe_library_win32.h"

#include <cwchar>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zelto {
namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32 is only understood where SetDefaultDllDirectories exists
// (Windows 7 with KB2533623 and later); elsewhere the full path with the altered search order
// keeps the library's own dependencies in the system folder as well.
DWORD loadFlags() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  bool hasSearchFlags = kernel && GetProcAddress(kernel, "SetDefaultDllDirectories");
  return hasSearchFlags ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_WITH_ALTERED_SEARCH_PATH;
}

}  // namespace

HMODULE loadSystemLibrary(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
  if (folderLength == 0) return nullptr;
  std::size_t nameLength = std::wcslen(name);
  if (folderLength >= MAX_PATH || folderLength + 1 + nameLength >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return nullptr;
  }
  path[folderLength] = L'\\';
  std::wmemcpy(path + folderLength + 1, name, nameLength + 1);
  return LoadLibraryExW(path, nullptr, loadFlags());
}

HMODULE residentSystemLibrary(const wchar_t* name) {
  static std::mutex lock;
  static std::vector<std::pair<std::wstring, HMODULE>> loaded;
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& [loadedName, module] : loaded) {
    if (lstrcmpiW(loadedName.c_str(), name) == 0) return module;
  }
  HMODULE module = loadSystemLibrary(name);
  if (module) loaded.emplace_back(name, module);
  return module;
}

}  // namespace zelto
