// UTIL.DLL stand-in: the utility record (identifier 20), whose word at +528 holds the unit
// routine at UTIL.DLL + 0x8500 (util_code_sites.S): a unit name to the simulator's unit number.
#include <cstdint>

#include "testbed/core/byte_fields.h"
#include "testbed/core/sim_units.h"
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

extern "C" {
std::int32_t utilUnitNumber(const char* unitName);
}

namespace {

void initUtil();
void deinitUtil() {}

}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::sim::kUtilRecordId, &initUtil, &deinitUtil);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0}, {0, 0}};

// Behind the unit routine: -1 for a unit the stand-in does not know.
std::int32_t standinUnitNumber(const char* unitName) { return zelto::testbed::simUnitNumber(unitName); }
}

namespace {
void initUtil() {
  zelto::testbed::storeField(Linkage.bytes(), zelto::sim::util_dll::kRecordWord,
                             static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&utilUnitNumber)));
}
}  // namespace
