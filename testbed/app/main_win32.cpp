// fs9.exe, the simulator stand-in: fs9.exe [/scenario:FILE] [/trace:FILE] [/log:FILE].
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "testbed/app/standin_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; argv != nullptr && i < count; ++i) arguments.emplace_back(argv[i]);
  if (argv != nullptr) LocalFree(argv);
  const zelto::testbed::StandInOptions options = zelto::testbed::parseStandInOptions(arguments);
  // Bad arguments end the process before any window or library is created.
  if (!options.ok) return zelto::testbed::kExitBadArguments;
  zelto::testbed::StandIn standIn(instance);
  return standIn.run(options);
}
