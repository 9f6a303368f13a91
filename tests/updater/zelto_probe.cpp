// Stands in for Zelto.exe in the Updater's tests (and for Updater.exe in Zelto's): leaves
// "started.txt" beside itself, holding its command line in UTF-8, and ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\') --length;
  lstrcpyW(path + length, L"started.txt");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char line[4096];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, line, sizeof line, nullptr, nullptr);
  DWORD written = 0;
  if (bytes > 1) WriteFile(file, line, static_cast<DWORD>(bytes - 1), &written, nullptr);
  CloseHandle(file);
  return 0;
}
