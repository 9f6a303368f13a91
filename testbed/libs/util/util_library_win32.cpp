// UTIL.DLL stand-in: the utility record (identifier 20).
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

namespace {
void initUtil() {}
void deinitUtil() {}
}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::sim::kUtilRecordId, &initUtil, &deinitUtil);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0}, {0, 0}};
}
