// Zelto.exe entry point.
#include <windows.h>

#include <cstdio>

#include "app/log.h"

#include "app/application_win32.h"
#include "app/start_sequence.h"

namespace {

// Neither the current folder nor the program's folder may supply a system library.
void hardenLibrarySearch() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return;
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCWSTR);
  if (auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))))
    setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (auto setDirectory = reinterpret_cast<SetDllDirectoryFunction>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryW"))))
    setDirectory(L"");
}

#if defined(ZELTO_FAULT_INJECTION)
// Test runs: a crash ends the program with its exception code at once, instead of waiting for a
// debugger or a crash dialog.
// The crash, its address and its module (none when the code has been unloaded) go to the log and
// to the standard error the test's output shows: a crash at exit comes after the log has closed.
LONG WINAPI endOnCrash(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(record.ExceptionAddress), &module);
  char line[128];
  const int length = std::snprintf(
      line, sizeof line, "Crash %08lx at %p (module %p, image offset %lx)", record.ExceptionCode,
      record.ExceptionAddress, static_cast<void*>(module),
      static_cast<unsigned long>(static_cast<char*>(record.ExceptionAddress) - reinterpret_cast<char*>(module)));
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (length > 0 && error && error != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(error, line, static_cast<DWORD>(length), &written, nullptr);
    WriteFile(error, "\n", 1, &written, nullptr);
  }
  zelto::logf("%s", line);
  return EXCEPTION_EXECUTE_HANDLER;
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
#if defined(ZELTO_FAULT_INJECTION)
  SetUnhandledExceptionFilter(endOnCrash);
#endif
  hardenLibrarySearch();
  const bool bySimulator = zelto::startedBySimulator(GetCommandLineW());
  zelto::Application application(instance);
  return application.run(bySimulator, showCommand);
}
