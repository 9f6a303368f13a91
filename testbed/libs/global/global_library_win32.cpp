// GLOBAL.DLL stand-in: the global record (identifier 2), which holds the current view object's
// address at +4496 (written by WINDOW.DLL when it sets up the view).
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

namespace {
void initGlobal() {}
void deinitGlobal() {}
}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kGlobalRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kGlobalRecordSize>(
        zelto::sim::kGlobalRecordId, &initGlobal, &deinitGlobal);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kWindowRecordId, 0}, {zelto::sim::kAircraftRecordId, 0}, {0, 0}};
}
