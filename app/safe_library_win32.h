// Loading an optional system library from the system folder only, never from the program's
// folder, the current folder or the PATH, so that a planted DLL of the same name is not run.
#pragma once

#include <windows.h>

namespace zelto {

// Loads `name` (a bare file name such as L"xinput1_4.dll") from the system folder. Returns the
// module, or nullptr with the system error left in GetLastError.
HMODULE loadSystemLibrary(const wchar_t* name);

}  // namespace zelto
