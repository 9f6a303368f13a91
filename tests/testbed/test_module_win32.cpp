// TestModule.dll: a minimal simulator module. It exports Linkage and ImportTable like any add-on
// and writes to TestModule.log beside itself what its entries saw: the thread they ran on, the
// thread of the simulator's main window, and the records its import table received. While it
// runs it reads the simulator's variables as add-ons do (SIM1's lookup, PANELS' unit lookup and
// reader) every 16 ms on the UI thread and writes them to TestModule.vars.csv, one row a reading.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "testbed/libs/shared/library_record.h"

namespace {

HMODULE self = nullptr;

// `name` beside the module, opened for appending; nullptr when it cannot be.
std::FILE* openBeside(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  wchar_t* slash = n > 0 && n < MAX_PATH ? std::wcsrchr(path, L'\\') : nullptr;
  if (slash == nullptr || (slash - path) + 1 + std::wcslen(name) >= MAX_PATH) return nullptr;
  std::wcscpy(slash + 1, name);
  return _wfopen(path, L"ab");
}

void writeLine(const char* line) {
  std::FILE* f = openBeside(L"TestModule.log");
  if (f == nullptr) return;
  std::fputs(line, f);
  std::fclose(f);
}

// The variables through the simulator's own routines, found in the records the import table
// received.
struct VariableReader {
  using Lookup = int(__cdecl*)(const char* name, std::uint32_t words[2]);
  using UnitLookup = std::int32_t(__cdecl*)(const char* unit);
  using Reader = double(__cdecl*)(std::uint32_t first, std::int32_t unit, std::uint32_t second);
  std::uint32_t words[zelto::kVariableCount][2] = {};
  std::int32_t units[zelto::kVariableCount] = {};
  bool found[zelto::kVariableCount] = {};
  Reader read = nullptr;
  std::FILE* out = nullptr;
  UINT_PTR timer = 0;
};
VariableReader variables;

template <typename T>
T recordWord(std::uint32_t record, std::uint32_t offset) {
  return reinterpret_cast<T>(static_cast<std::uintptr_t>(
      *reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(record) + offset)));
}

void CALLBACK writeVariables(HWND, UINT, UINT_PTR, DWORD) {
  if (variables.out == nullptr) return;
  std::fprintf(variables.out, "%lu", GetTickCount());
  for (int i = 0; i < zelto::kVariableCount; ++i) {
    const double v = variables.found[i] ? variables.read(variables.words[i][0], variables.units[i],
                                                         variables.words[i][1])
                                        : 0.0;
    std::fprintf(variables.out, ",%.9g", v);
  }
  std::fputc('\n', variables.out);
  std::fflush(variables.out);
}

void startReadingVariables(std::uint32_t sim1, std::uint32_t panels) {
  if (sim1 == 0 || panels == 0) return;
  const auto lookup = recordWord<VariableReader::Lookup>(sim1, zelto::sim::sim1_dll::kLookupRecordWord);
  const auto unitLookup =
      recordWord<VariableReader::UnitLookup>(panels, zelto::sim::panels_dll::kUnitLookupRecordWord);
  variables.read = recordWord<VariableReader::Reader>(panels, zelto::sim::panels_dll::kReaderRecordWord);
  if (lookup == nullptr || unitLookup == nullptr || variables.read == nullptr) return;
  for (int i = 0; i < zelto::kVariableCount; ++i) {
    variables.found[i] = lookup(zelto::kSimVariables[i].name, variables.words[i]) != 0;
    variables.units[i] = unitLookup(zelto::kSimVariables[i].unit);
  }
  variables.out = openBeside(L"TestModule.vars.csv");
  variables.timer = SetTimer(nullptr, 0, 16, &writeVariables);
}

void stopReadingVariables() {
  if (variables.timer != 0) KillTimer(nullptr, variables.timer);
  if (variables.out != nullptr) std::fclose(variables.out);
  variables.timer = 0;
  variables.out = nullptr;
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
    {zelto::sim::kGlobalRecordId, 0}, {zelto::sim::kWindowRecordId, 0},
    {zelto::sim::kSim1RecordId, 0},   {zelto::sim::kPanelsRecordId, 0},
    {0, 0}};
}

namespace {

void init() {
  char line[160];
  std::snprintf(line, sizeof line, "init thread=%lu window_thread=%lu record2=%lu record10=%lu\n",
                GetCurrentThreadId(), mainWindowThread(),
                static_cast<unsigned long>(ImportTable[0].address),
                static_cast<unsigned long>(ImportTable[1].address));
  writeLine(line);
  startReadingVariables(ImportTable[2].address, ImportTable[3].address);
}

void deinit() {
  stopReadingVariables();
  char line[64];
  std::snprintf(line, sizeof line, "deinit thread=%lu\n", GetCurrentThreadId());
  writeLine(line);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}
