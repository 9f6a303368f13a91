// Loading an optional system library from the system folder only, never from the program's
// folder, the current folder or the PATH, so that a planted DLL of the same name is not run.
#pragma once

#include <windows.h>

namespace zelto {

// Loads `name` (a bare file name such as L"xinput1_4.dll") from the system folder. Returns the
// module, or nullptr with the system error left in GetLastError.
HMODULE loadSystemLibrary(const wchar_t* name);

// As loadSystemLibrary, but the library is loaded once and stays loaded until the process ends.
// For libraries that keep threads of their own after a call returns (winhttp.dll's connection
// pool): unloading one after use leaves such a thread running code that is gone.
HMODULE residentSystemLibrary(const wchar_t* name);

// Looks up `name` in `library` as the type of `function`; false when it is absent.
template <typename Function>
bool resolveFunction(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return function != nullptr;
}

}  // namespace zelto
