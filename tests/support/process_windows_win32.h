// Another process's top-level windows of one class, as tests look for them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zelto::test {

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  bool visibleOnly;
  std::vector<HWND> windows;
};

inline BOOL CALLBACK collectWindowOf(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (owner == search->processId && (!search->visibleOnly || IsWindowVisible(window)) &&
      std::wstring(name) == search->className)
    search->windows.push_back(window);
  return TRUE;
}

// The top-level windows of class `className` that belong to `processId`; only the visible ones
// when `visibleOnly`.
inline std::vector<HWND> topLevelWindows(DWORD processId, const wchar_t* className, bool visibleOnly) {
  WindowSearch search{processId, className, visibleOnly, {}};
  EnumWindows(collectWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

}  // namespace zelto::test
