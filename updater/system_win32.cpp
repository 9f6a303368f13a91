/*
 * Wraps the Win32 calls the Updater needs: reading the simulator folder from the registry and
 * checking for ZeltoFS9.dll under Modules, listing processes by executable name from a Toolhelp
 * snapshot, closing a process first by WM_CLOSE and then by termination, and waiting on handles
 * either while dispatching messages or plainly. closeProcess waits through waitPumpingMessages, so
 * messages keep being dispatched on its thread while it waits.
 */
#include "updater/system_win32.h"

#include <tlhelp32.h>

namespace zelto::updater {
namespace {

// Tried in this order; each key is opened in the 32-bit registry view.
constexpr const wchar_t* kSimulatorKeys[] = {
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0",
    L"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0",
};
// Both spellings of the folder value are tried, in this order.
constexpr const wchar_t* kFolderValues[] = {L"EXEPath", L"EXE Path"};

// A string value of at most 4096 bytes; an expandable one expanded to at most 260 characters.
std::wstring folderValue(HKEY key, const wchar_t* name) {
  // 2048 characters plus one zeroed slot, so even a value of the full 4096 bytes still ends in a
  // terminator.
  wchar_t data[2048 + 1] = {};
  DWORD type = 0;
  DWORD bytes = 4096;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return {};
  }
  // Sized by the bytes returned, then trailing terminators are trimmed, so a value stored with one
  // or with two trailing zeros gives the same text.
  std::wstring value(data, bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  if (type == REG_EXPAND_SZ) {
    wchar_t expanded[MAX_PATH + 1];
    const DWORD length = ExpandEnvironmentStringsW(value.c_str(), expanded, MAX_PATH + 1);
    // A length of 0 means failure and a length past the buffer means the expansion did not fit;
    // both give an empty folder, which findModuleFolder skips.
    value = length == 0 || length > MAX_PATH + 1 ? std::wstring() : std::wstring(expanded);
  }
  return value;
}

std::wstring withBackslash(std::wstring folder) {
  // A folder already ending in either slash is kept, so a folder with or without its trailing
  // backslash gives the same Modules path.
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

struct CloseSearch {
  DWORD processId;
};

BOOL CALLBACK postCloseToWindow(HWND window, LPARAM context) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Only visible windows get WM_CLOSE; returning TRUE keeps the enumeration going so every window
  // of the process is reached.
  if (owner == reinterpret_cast<CloseSearch*>(context)->processId && IsWindowVisible(window)) {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

}  // namespace

std::optional<std::wstring> findModuleFolder() {
  for (const wchar_t* keyName : kSimulatorKeys) {
    HKEY key = nullptr;
    // KEY_WOW64_32KEY reads the 32-bit registry view whatever the Updater's own bitness.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) continue;
    for (const wchar_t* valueName : kFolderValues) {
      const std::wstring folder = folderValue(key, valueName);
      if (folder.empty()) continue;
      const std::wstring modules = withBackslash(folder) + L"Modules\\";
      // A folder counts only if ZeltoFS9.dll is there; otherwise the next value, then the next
      // key, is tried.
      if (GetFileAttributesW((modules + L"ZeltoFS9.dll").c_str()) != INVALID_FILE_ATTRIBUTES) {
        RegCloseKey(key);
        return modules;
      }
    }
    RegCloseKey(key);
  }
  return std::nullopt;
}

std::vector<DWORD> processesNamed(const wchar_t* exeName) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, exeName) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

DWORD waitPumpingMessages(HANDLE handle, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    // The remaining time is recomputed after each round of messages, so dispatching does not
    // stretch the timeout: with 10000 ms and 4000 ms elapsed the next wait is 6000 ms.
    const DWORD remaining = timeoutMs == INFINITE ? INFINITE : (elapsed >= timeoutMs ? 0 : timeoutMs - elapsed);
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, remaining, QS_ALLINPUT);
    // WAIT_OBJECT_0 + 1 means input arrived; a signalled handle, a timeout or a failure goes
    // straight back to the caller.
    if (result != WAIT_OBJECT_0 + 1) return result;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return WaitForSingleObject(handle, 0);
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

bool closeProcess(DWORD processId) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process: closed
  CloseSearch search{processId};
  EnumWindows(postCloseToWindow, reinterpret_cast<LPARAM>(&search));
  bool ended = waitPumpingMessages(process, 10000) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(process, 1);
    ended = waitPumpingMessages(process, 5000) == WAIT_OBJECT_0;
  }
  CloseHandle(process);
  return ended;
}

void waitForProcessEnd(DWORD processId, DWORD timeoutMs) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (!process) return;
  WaitForSingleObject(process, timeoutMs);
  CloseHandle(process);
}

std::wstring programFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // If GetModuleFileNameW fails, the length is 0 and the string is empty; find_last_of's npos + 1
  // wraps to 0, so the result is empty too.
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace zelto::updater
