// The view names: per view mode, a variable holding the simulator's own name of that view, and
// two name tables (at +20 of each descriptor, six routines indexed by view mode). Each routine is
// "mov eax, [variable]; ret", the form whose absolute address names the variable.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/libs/window/window_names.h"

extern "C" {
const char* viewNameVariables[zelto::sim::window_dll::kNameTableRoutines];
}

#define ZELTO_NAME_ROUTINE(table, mode)                     \
  ".globl _viewName" #table #mode "\n"                        \
  "_viewName" #table #mode ":\n"                              \
  "  movl _viewNameVariables+" #mode "*4, %eax\n"             \
  "  ret\n"

asm(".text\n"
    ZELTO_NAME_ROUTINE(A, 0) ZELTO_NAME_ROUTINE(A, 1) ZELTO_NAME_ROUTINE(A, 2)
    ZELTO_NAME_ROUTINE(A, 3) ZELTO_NAME_ROUTINE(A, 4) ZELTO_NAME_ROUTINE(A, 5)
    ZELTO_NAME_ROUTINE(B, 0) ZELTO_NAME_ROUTINE(B, 1) ZELTO_NAME_ROUTINE(B, 2)
    ZELTO_NAME_ROUTINE(B, 3) ZELTO_NAME_ROUTINE(B, 4) ZELTO_NAME_ROUTINE(B, 5));

extern "C" {
const char* viewNameA0();
const char* viewNameA1();
const char* viewNameA2();
const char* viewNameA3();
const char* viewNameA4();
const char* viewNameA5();
const char* viewNameB0();
const char* viewNameB1();
const char* viewNameB2();
const char* viewNameB3();
const char* viewNameB4();
const char* viewNameB5();
}

namespace zelto::testbed {
namespace {

using NameRoutine = const char* (*)();
constexpr std::uint32_t kRoutines = sim::window_dll::kNameTableRoutines;
constexpr std::uint32_t kDescriptorSize = 48;
constexpr int kNameChars = 64;

NameRoutine routines[2][kRoutines] = {
    {viewNameA0, viewNameA1, viewNameA2, viewNameA3, viewNameA4, viewNameA5},
    {viewNameB0, viewNameB1, viewNameB2, viewNameB3, viewNameB4, viewNameB5},
};
std::uint8_t descriptors[2][kDescriptorSize];
char names[kRoutines][kNameChars];

// Modes without a string in the language library keep these.
const char* const kDefaultNames[kRoutines] = {"No View", "Cockpit", "Virtual Cockpit",
                                              "Tower", "Spot Plane", "Top-Down"};

// The language library's string without its "&" marks, when it has one.
void loadName(HMODULE language, std::uint32_t mode, UINT stringId) {
  char text[kNameChars] = {};
  if (language == nullptr || LoadStringA(language, stringId, text, kNameChars) <= 0) return;
  int n = 0;
  for (const char* p = text; *p != '\0' && n < kNameChars - 1; ++p) {
    if (*p != '&') names[mode][n++] = *p;
  }
  names[mode][n] = '\0';
}

HMODULE loadLanguageLibrary() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  wchar_t* slash = std::wcsrchr(path, L'\\');
  if (slash == nullptr || (slash - path) + 1 + std::wcslen(sim::kLanguageLibrary) >= MAX_PATH) {
    return nullptr;
  }
  std::wcscpy(slash + 1, sim::kLanguageLibrary);
  return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

void setUpViewNames() {
  for (std::uint32_t mode = 0; mode < kRoutines; ++mode) {
    std::strncpy(names[mode], kDefaultNames[mode], kNameChars - 1);
    viewNameVariables[mode] = names[mode];
  }
  HMODULE language = loadLanguageLibrary();
  loadName(language, sim::kModeCockpit, sim::kStringInterior);
  loadName(language, sim::kModeSpot, sim::kStringExterior);
  loadName(language, sim::kModeTower, sim::kStringStatic);
  if (language != nullptr) FreeLibrary(language);
  for (int t = 0; t < 2; ++t) {
    storeField(descriptors[t], sim::window_dll::kNameTablePointer,
               static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&routines[t][0])));
  }
}

const char* viewName(std::uint32_t table, std::uint32_t mode) {
  if (table >= 2 || mode >= kRoutines) return "";
  const auto tableAddress = loadField<std::uint32_t>(descriptors[table], sim::window_dll::kNameTablePointer);
  const auto* routineTable = reinterpret_cast<const NameRoutine*>(static_cast<std::uintptr_t>(tableAddress));
  return routineTable[mode]();
}

}  // namespace zelto::testbed
