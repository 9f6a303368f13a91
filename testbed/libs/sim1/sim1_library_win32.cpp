// SIM1.DLL stand-in: the aircraft simulation's record (identifier 25). Its word at +132 holds
// the variable lookup (sim1_code_sites.S), its word kSim1ValueWord the value routine that
// PANELS' reader calls. The variables are served from the values fs9.exe hands over each frame;
// the ones a scenario declares unknown are not found.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/sim_variables.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/flight_variables.h"
#include "testbed/core/sim_units.h"
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

extern "C" {
int sim1VariableLookup(const char* name, std::uint32_t words[2]);
}

namespace {

// The lookup's first word: the variable's number plus this, so that 0 is never a valid word.
constexpr std::uint32_t kVariableWordBase = 0x1000;
constexpr std::uint32_t kSecondWord = 0x5A;

std::vector<std::string> unknownVariables;
double variables[zelto::kVariableCount] = {};  // in the table's units

void initSim1();
void deinitSim1() { unknownVariables.clear(); }

template <typename Routine>
std::uint32_t address32(Routine* routine) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine));
}

}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::sim::kSim1RecordId, &initSim1, &deinitSim1);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0},
    {zelto::sim::kWindowRecordId, 0},
    {zelto::sim::kAircraftRecordId, 0},
    {0, 0}};

__declspec(dllexport) int IsVariableUnknown(const char* name) {
  if (name == nullptr) return 0;
  for (const std::string& n : unknownVariables) {
    if (n == name) return 1;
  }
  return 0;
}

// From now on the simulator does not know the variable `name`.
__declspec(dllexport) void DeclareUnknownVariable(const char* name) {
  if (name != nullptr && !IsVariableUnknown(name)) unknownVariables.emplace_back(name);
}

// The variables' values in the table's order and units, worked out by fs9.exe from its flight
// each frame (core/flight_variables.h).
__declspec(dllexport) void Sim1UpdateVariables(const double* values, int count) {
  if (values == nullptr || count != zelto::kVariableCount) return;
  std::memcpy(variables, values, sizeof variables);
}

// Behind the lookup: the variable's two words, or 0 for a name the simulator does not know.
int standinSim1Lookup(const char* name, std::uint32_t words[2]) {
  if (name == nullptr || words == nullptr || IsVariableUnknown(name)) return 0;
  for (int i = 0; i < zelto::kVariableCount; ++i) {
    if (std::strcmp(name, zelto::kSimVariables[i].name) == 0) {
      words[0] = kVariableWordBase + std::uint32_t(i);
      words[1] = kSecondWord;
      return 1;
    }
  }
  return 0;
}

// The value routine: the variable named by the lookup's words, in the unit asked for; 0 for
// words it never gave.
double standinSim1Value(std::uint32_t firstWord, std::int32_t unit, std::uint32_t secondWord) {
  const std::uint32_t index = firstWord - kVariableWordBase;
  if (secondWord != kSecondWord || index >= std::uint32_t(zelto::kVariableCount)) return 0;
  const std::int32_t kept = zelto::testbed::simUnitNumber(zelto::kSimVariables[index].unit);
  return zelto::testbed::convertSimUnit(variables[index], kept, unit);
}
}

namespace {
void initSim1() {
  using zelto::testbed::storeField;
  // Until fs9.exe hands over its flight: an aircraft standing still, engine running.
  zelto::testbed::FlightModel standing(0);
  standing.place({}, 0);
  zelto::testbed::flightVariables(standing, variables);
  storeField(Linkage.bytes(), zelto::sim::sim1_dll::kLookupRecordWord, address32(&sim1VariableLookup));
  storeField(Linkage.bytes(), zelto::testbed::kSim1ValueWord, address32(&standinSim1Value));
}
}  // namespace
