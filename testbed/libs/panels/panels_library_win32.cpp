// PANELS.DLL stand-in: the panels' record (identifier 15). It imports SIM1's and UTIL's records,
// through which the variable reader and unit lookup will reach the simulation.
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

namespace {
void initPanels() {}
void deinitPanels() {}
}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::sim::kPanelsRecordId, &initPanels, &deinitPanels);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kSim1RecordId, 0},
    {zelto::sim::kUtilRecordId, 0},
    {zelto::sim::kGlobalRecordId, 0},
    {zelto::sim::kWindowRecordId, 0},
    {0, 0}};
}
