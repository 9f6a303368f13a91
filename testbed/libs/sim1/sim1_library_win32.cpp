// SIM1.DLL stand-in: the aircraft simulation's record (identifier 25). Its word at +132 is where
// the variable lookup will be found once the simulator serves variables; the variables a
// scenario declares unknown are kept here, beside that lookup.
#include <cstring>
#include <string>
#include <vector>

#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

namespace {

std::vector<std::string> unknownVariables;

void initSim1() {}
void deinitSim1() { unknownVariables.clear(); }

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
}
