/*
 * Connects the sampler to the simulator's own variable functions after checking that SIM1.DLL,
 * PANELS.DLL and UTIL.DLL are the supported build. Each library must be loaded, carry the expected
 * Linkage identifier and interface version, and pass its code check table. The Linkage records
 * must then hold the expected function addresses, and PANELS.DLL's import entries must name the
 * other two records. Only then are the three function addresses given to a SimulatorVariables,
 * which the file-wide sampler calls through VariableSource.
 */
#include "module/variable_sampler_win32.h"

#include <cstdint>

#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "module/check_tables.h"
#include "common/performance_counter_win32.h"
#include "module/simulator_libraries_win32.h"

namespace zelto::module {
namespace {

namespace panels = sim::panels_dll;

// The simulator's variable functions (cdecl).
using VariableLookup = int (*)(const char* name, std::uint32_t words[2]);  // nonzero: found
using UnitLookup = std::int32_t (*)(const char* unitName);                 // -1: unknown
using VariableReader = double (*)(std::uint32_t firstWord, std::int32_t unit,
                                  std::uint32_t secondWord);

// Adapts the three simulator functions to VariableSource; its pointers must be set before the
// sampler calls it.
class SimulatorVariables final : public VariableSource {
 public:
  VariableLookup lookup = nullptr;
  UnitLookup unitLookup = nullptr;
  VariableReader reader = nullptr;

  // Looks up each variable by name and its unit by name, keeping the two words and the unit id
  // that the reader needs; bit i of the result is set when variable i resolved fully, so finding
  // only variables 0 and 2 gives 0b101.
  std::uint64_t resolveVariables() override {
    std::uint64_t mask = 0;
    for (int i = 0; i < kVariableCount; ++i) {
      Resolved& r = resolved_[i];
      std::uint32_t words[2] = {0, 0};
      r.available = lookup(kSimVariables[i].name, words) != 0;
      r.unit = r.available ? unitLookup(kSimVariables[i].unit) : -1;
      // A known variable with an unknown unit counts as unavailable.
      r.available = r.available && r.unit != -1;
      r.firstWord = words[0];
      r.secondWord = words[1];
      if (r.available) mask |= std::uint64_t(1) << i;
    }
    return mask;
  }

  double readVariable(int index) override {
    const Resolved& r = resolved_[index];
    // Unresolved variables read as 0.0 without calling into the simulator.
    return r.available ? reader(r.firstWord, r.unit, r.secondWord) : 0.0;
  }

 private:
  struct Resolved {
    bool available = false;
    std::uint32_t firstWord = 0;
    std::int32_t unit = -1;
    std::uint32_t secondWord = 0;
  };
  Resolved resolved_[kVariableCount];
};

// Shared by the whole module: setUpVariableSampler fills both, and clearVariableSampler takes the
// sampler's target away.
SimulatorVariables variables;
VariableSampler sampler;

bool libraryWithRecord(const wchar_t* name, std::uint32_t id, const CodeCheckTable& table,
                       LoadedImage& image, std::uint8_t*& record) {
  if (!findLoadedLibrary(name, image)) return false;
  record = linkageRecord(image);
  // Checks run in order (identifier, interface version, code table) and stop at the first that
  // fails.
  return record != nullptr && recordWord(record, sim::linkage::kIdentifier) == id &&
         recordWord(record, sim::linkage::kInterfaceVersion) == sim::kInterfaceVersion &&
         checkTablePasses(image, table);
}

// The import entry whose address the code at PANELS.DLL + `offset` carries reads {id, record}.
bool importEntryNames(const LoadedImage& panelsImage, std::uint32_t offset, std::uint32_t id,
                      const std::uint8_t* record) {
  std::uintptr_t entry = 0;
  // The code at this offset holds the import entry's address, which must point at a whole entry
  // inside PANELS.DLL.
  if (!imagePointer(panelsImage, offset, sim::kImportEntrySize, entry)) return false;
  const auto* words = reinterpret_cast<const std::uint32_t*>(entry);
  // The entry must hold the expected identifier and the address of that library's own Linkage
  // record.
  return words[0] == id && words[1] == reinterpret_cast<std::uintptr_t>(record);
}

}  // namespace

bool setUpVariableSampler(ViewBlock& block) {
  // Without a known supported build, nothing is checked and no sampling starts.
  if (kSupportedBuild.buildName == nullptr) return false;
  LoadedImage sim1, panelsImage, util;
  std::uint8_t *sim1Record = nullptr, *panelsRecord = nullptr, *utilRecord = nullptr;
  if (!libraryWithRecord(sim::kSim1Dll, sim::kSim1RecordId, kSupportedBuild.sim1, sim1, sim1Record) ||
      !libraryWithRecord(sim::kPanelsDll, sim::kPanelsRecordId, kSupportedBuild.panels, panelsImage,
                         panelsRecord) ||
      !libraryWithRecord(sim::kUtilDll, sim::kUtilRecordId, kSupportedBuild.util, util, utilRecord)) {
    return false;
  }
  // Each expected address is the loaded base plus the build's fixed offset, and each Linkage
  // record must hold exactly that value.
  const std::uintptr_t lookup = sim1.address() + sim::sim1_dll::kVariableLookup;
  const std::uintptr_t reader = panelsImage.address() + panels::kVariableReader;
  const std::uintptr_t unitLookup = panelsImage.address() + panels::kUnitLookup;
  if (recordWord(sim1Record, sim::sim1_dll::kLookupRecordWord) != lookup ||
      recordWord(panelsRecord, panels::kReaderRecordWord) != reader ||
      recordWord(panelsRecord, panels::kUnitLookupRecordWord) != unitLookup ||
      recordWord(utilRecord, sim::util_dll::kRecordWord) !=
          util.address() + sim::util_dll::kRecordTarget) {
    return false;
  }
  if (!importEntryNames(panelsImage, panels::kSim1ImportRef, sim::kSim1RecordId, sim1Record) ||
      !importEntryNames(panelsImage, panels::kUtilImportRef, sim::kUtilRecordId, utilRecord)) {
    return false;
  }
  // The tick period is inverted into counter ticks per second for the sampler, so 1e-7 s per tick
  // gives 10,000,000.
  const double secondsPerTick = secondsPerCounterTick();
  if (secondsPerTick <= 0) return false;
  // The pointers are stored and the target set only after every check has passed, so a failed
  // setup sets no target.
  variables.lookup = reinterpret_cast<VariableLookup>(lookup);
  variables.unitLookup = reinterpret_cast<UnitLookup>(unitLookup);
  variables.reader = reinterpret_cast<VariableReader>(reader);
  sampler.setTarget(&block, &variables, 1.0 / secondsPerTick);
  return true;
}

void clearVariableSampler() { sampler.clearTarget(); }

VariableSampler* activeVariableSampler() { return sampler.hasTarget() ? &sampler : nullptr; }

}  // namespace zelto::module
