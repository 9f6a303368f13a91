// TestModule.dll: a minimal simulator module. It exports Linkage and ImportTable like any add-on
// and writes to TestModule.log beside itself what its entries saw: the thread they ran on, the
// thread of the simulator's main window, and the records its import table received.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "testbed/libs/shared/library_record.h"

namespace {

HMODULE self = nullptr;

void writeLine(const char* line) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  wchar_t* slash = n > 0 && n < MAX_PATH ? std::wcsrchr(path, L'\\') : nullptr;
  if (slash == nullptr || (slash - path) + 16 >= MAX_PATH) return;
  std::wcscpy(slash + 1, L"TestModule.log");
  std::FILE* f = _wfopen(path, L"ab");
  if (f == nullptr) return;
  std::fputs(line, f);
  std::fclose(f);
}

DWORD mainWindowThread() {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"FS98MAIN", nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, L"FS98MAIN", nullptr)) {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId()) return thread;
  }
  return 0;
}

void init();
void deinit();

}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LinkageHead Linkage = {
    0x4D545354, &init, &deinit, 0, 0, zelto::sim::kInterfaceVersion, nullptr};  // "TSTM"

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0}, {zelto::sim::kWindowRecordId, 0}, {0, 0}};
}

namespace {

void init() {
  char line[160];
  std::snprintf(line, sizeof line, "init thread=%lu window_thread=%lu record2=%lu record10=%lu\n",
                GetCurrentThreadId(), mainWindowThread(),
                static_cast<unsigned long>(ImportTable[0].address),
                static_cast<unsigned long>(ImportTable[1].address));
  writeLine(line);
}

void deinit() {
  char line[64];
  std::snprintf(line, sizeof line, "deinit thread=%lu\n", GetCurrentThreadId());
  writeLine(line);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}
