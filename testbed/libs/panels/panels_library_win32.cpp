// PANELS.DLL stand-in: the panels' record (identifier 15). Its words at +300 and +292 hold the
// variable reader and the unit lookup (panels_code_sites.S), which reach SIM1's and UTIL's
// records through this library's import entries.
#include <cstdint>

#include "testbed/core/byte_fields.h"
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

extern "C" {
double panelsReadVariable(std::uint32_t firstWord, std::int32_t unit, std::uint32_t secondWord);
std::int32_t panelsUnitLookup(const char* unitName);
}

namespace {

void initPanels();
void deinitPanels() {}

template <typename Routine>
std::uint32_t address32(Routine* routine) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine));
}

}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::sim::kPanelsRecordId, &initPanels, &deinitPanels);

// The variable reader and the unit lookup name the first two entries by address.
__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kSim1RecordId, 0},
    {zelto::sim::kUtilRecordId, 0},
    {zelto::sim::kGlobalRecordId, 0},
    {zelto::sim::kWindowRecordId, 0},
    {0, 0}};

// Behind the reader: SIM1's value routine (its record's word kSim1ValueWord) reads the variable.
double standinPanelsRead(const std::uint8_t* sim1Record, std::uint32_t firstWord, std::int32_t unit,
                         std::uint32_t secondWord) {
  if (sim1Record == nullptr) return 0;
  using ValueRoutine = double (*)(std::uint32_t, std::int32_t, std::uint32_t);
  const auto value = reinterpret_cast<ValueRoutine>(static_cast<std::uintptr_t>(
      zelto::testbed::loadField<std::uint32_t>(sim1Record, zelto::testbed::kSim1ValueWord)));
  return value != nullptr ? value(firstWord, unit, secondWord) : 0;
}
}

namespace {
void initPanels() {
  using zelto::testbed::storeField;
  storeField(Linkage.bytes(), zelto::sim::panels_dll::kReaderRecordWord, address32(&panelsReadVariable));
  storeField(Linkage.bytes(), zelto::sim::panels_dll::kUnitLookupRecordWord, address32(&panelsUnitLookup));
}
}  // namespace
