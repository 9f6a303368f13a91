// The view names: per view mode, a variable holding the simulator's own name of that view, and
// two name tables (at +20 of each descriptor, six routines for view modes 1 to 6). Each routine is
// "mov eax, [variable]; ret", the form whose absolute address names the variable.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/libs/window/window_names.h"

// The name variables, one per view mode 0-6, read by the name routines in window_code_sites.S;
// the descriptors of the two name tables sit there too, at their fixed offsets.
extern "C" {
const char* viewNameVariables[zelto::sim::window_dll::kNameTableRoutines + 1];
extern const std::uint8_t windowNameDescriptor0[];
extern const std::uint8_t windowNameDescriptor1[];
}

namespace zelto::testbed {
namespace {

using NameRoutine = const char* (*)();
// A table's routines serve view modes 1 to 6, in that order.
constexpr std::uint32_t kRoutines = sim::window_dll::kNameTableRoutines;
constexpr std::uint32_t kModes = kRoutines + 1;
constexpr int kNameChars = 64;

const std::uint8_t* const descriptors[2] = {windowNameDescriptor0, windowNameDescriptor1};
char names[kModes][kNameChars];

// Modes without a string in the language library keep these.
const char* const kDefaultNames[kModes] = {"No View",    "Cockpit",  "Virtual Cockpit", "Tower",
                                           "Spot Plane", "Top-Down", "Map"};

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
  for (std::uint32_t mode = 0; mode < kModes; ++mode) {
    std::strncpy(names[mode], kDefaultNames[mode], kNameChars - 1);
    viewNameVariables[mode] = names[mode];
  }
  HMODULE language = loadLanguageLibrary();
  loadName(language, sim::kModeCockpit, sim::kStringInterior);
  loadName(language, sim::kModeSpot, sim::kStringExterior);
  loadName(language, sim::kModeTower, sim::kStringStatic);
  if (language != nullptr) FreeLibrary(language);
}

const char* viewName(std::uint32_t table, std::uint32_t mode) {
  if (table >= 2 || mode < 1 || mode > kRoutines) return "";
  const auto tableAddress = loadField<std::uint32_t>(descriptors[table], sim::window_dll::kNameTablePointer);
  const auto* routineTable = reinterpret_cast<const NameRoutine*>(static_cast<std::uintptr_t>(tableAddress));
  return routineTable[mode - 1]();
}

}  // namespace zelto::testbed
