// What Updater.exe asks of the system: the simulator's Modules folder from the registry,
// processes by name, closing a process, and waits that keep the window's messages flowing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zelto::updater {

// The first candidate simulator folder whose Modules folder holds ZeltoFS9.dll.
std::optional<std::wstring> findModuleFolder();

// Ids of the running processes whose executable is named `exeName` (case-insensitive).
std::vector<DWORD> processesNamed(const wchar_t* exeName);

// Waits for `handle` or `timeoutMs`, dispatching window messages meanwhile. On WM_QUIT the
// message is posted again and the handle's state at that moment is returned.
DWORD waitPumpingMessages(HANDLE handle, DWORD timeoutMs);

// WM_CLOSE to the process's visible top-level windows, up to 10 s for it to end, then
// termination and up to 5 s more. True when it has ended (or no longer existed).
bool closeProcess(DWORD processId);

// Waits (without pumping: for job threads) up to `timeoutMs` for the process to end.
void waitForProcessEnd(DWORD processId, DWORD timeoutMs);

// The folder of the running program, with a trailing backslash.
std::wstring programFolder();

}  // namespace zelto::updater
