/*
 * Redirects the simulator's view-name routines in its window library to three hooks. Each hook
 * returns Zelto's name for its view while the program's pose is fresh, and the simulator's own
 * name otherwise. installViewNamePatches first checks the library against the supported build's
 * check table. resolveSites then confirms the six call sites (two tables, three rows) and reads
 * the name variables they use. Only when all of them agree does it record the view block, tick
 * rate and variables that the hooks read, and patch the six calls; a failed patch undoes the ones
 * already applied.
 */
#include "module/view_name_patches_win32.h"

#include <cstdint>

#include "common/sim_layout.h"
#include "module/check_tables.h"
#include "module/code_memory_win32.h"
#include "common/performance_counter_win32.h"
#include "module/pose_reader_win32.h"
#include "module/simulator_libraries_win32.h"
#include "module/view_entries.h"

namespace zelto::module {
namespace {

namespace window = sim::window_dll;

constexpr int kNameTables = 2;
// Each row's routine in each name table, from the table's descriptor (rows as kViewEntries).
constexpr std::uint32_t kSiteFromDescriptor[kNameTables][kViewEntryCount] = {
    {window::kNameSiteInterior, window::kNameSiteExterior, window::kNameSiteStatic},
    {window::kSecondTableNameSites[0], window::kSecondTableNameSites[1],
     window::kSecondTableNameSites[2]}};
// The byte length of a routine table, passed to imagePointer together with the table's pointer;
// each entry is a 32-bit routine address.
constexpr std::uint32_t kRoutineTableBytes = 4 * window::kNameTableRoutines;

// The hooks read this state on every call; installViewNamePatches fills it before any site is
// patched.
struct NameHooks {
  ViewBlock* block = nullptr;
  double secondsPerTick = 0;
  const char* const* simulatorNames[kViewEntryCount] = {};  // the simulator's name variables
};
NameHooks names;
PatchList namePatches;

// Decided on each call rather than at install: freshness is judged against the counter's current
// value, so the name goes back to the simulator's as soon as the pose goes stale. The simulator's
// name is read through its variable each time, so a change the simulator makes to that variable
// shows.
const char* nameFor(int row) {
  if (simulatorPoseReader().fresh(*names.block, counterNow(), names.secondsPerTick)) {
    return kViewEntries[row].ownName;
  }
  return *names.simulatorNames[row];
}

// Each hook takes no arguments and serves one kViewEntries row; the same hook is patched into both
// tables for its row.
extern "C" const char* zeltoInteriorName() { return nameFor(0); }
extern "C" const char* zeltoExteriorName() { return nameFor(1); }
extern "C" const char* zeltoStaticName() { return nameFor(2); }
using NameHook = const char* (*)();
constexpr NameHook kNameHooks[kViewEntryCount] = {&zeltoInteriorName, &zeltoExteriorName,
                                                   &zeltoStaticName};

// The six sites, and the three name variables they read, when every one checks out.
bool resolveSites(const LoadedImage& image, std::uintptr_t sites[kNameTables][kViewEntryCount],
                  std::uintptr_t variables[kViewEntryCount]) {
  // For every row, the routine table entry chosen by siteSelector must hold the address of the
  // site itself (image base + descriptor + site offset); otherwise nothing is patched.
  for (int t = 0; t < kNameTables; ++t) {
    const std::uint32_t descriptor = window::kNameTableDescriptors[t];
    std::uintptr_t routines = 0;
    if (!imagePointer(image, descriptor + window::kNameTablePointer, kRoutineTableBytes, routines)) {
      return false;
    }
    for (int row = 0; row < kViewEntryCount; ++row) {
      const std::uintptr_t site = image.address() + descriptor + kSiteFromDescriptor[t][row];
      const auto* table = reinterpret_cast<const std::uint32_t*>(routines);
      // siteSelector is a byte offset, so dividing by 4 gives the entry index; a selector of 8,
      // for example, reads entry 2.
      if (table[kViewEntries[row].siteSelector / 4] != site) return false;
      std::uintptr_t variable = 0;
      // The name variable's address is the 4 bytes that follow the site's first byte.
      if (!imagePointer(image, descriptor + kSiteFromDescriptor[t][row] + 1, 4, variable)) {
        return false;
      }
      // The second table must read the same variable as the first for each row; a mismatch in any
      // row rejects all six sites.
      if (t > 0 && variable != variables[row]) return false;
      variables[row] = variable;
      sites[t][row] = site;
    }
  }
  return true;
}

}  // namespace

bool installViewNamePatches(ViewBlock& block, double secondsPerTick) {
  // A second call while the patches are in place reports success and keeps the block and tick rate
  // recorded the first time.
  if (!namePatches.empty()) return true;
  if (kSupportedBuild.buildName == nullptr) return false;
  LoadedImage image;
  if (!findLoadedLibrary(sim::kWindowDll, image) ||
      !checkTablePasses(image, kSupportedBuild.windowViewNames)) {
    return false;
  }
  std::uintptr_t sites[kNameTables][kViewEntryCount];
  std::uintptr_t variables[kViewEntryCount];
  if (!resolveSites(image, sites, variables)) return false;
  // Stored before patching, so a hook reached right after its site is patched finds its block and
  // variables.
  names.block = &block;
  names.secondsPerTick = secondsPerTick;
  for (int row = 0; row < kViewEntryCount; ++row) {
    names.simulatorNames[row] = reinterpret_cast<const char* const*>(variables[row]);
  }
  ProcessCodeMemory memory;
  for (int t = 0; t < kNameTables; ++t) {
    for (int row = 0; row < kViewEntryCount; ++row) {
      // The 5 bytes at each site are replaced with a call to the row's hook. Any result other than
      // Applied undoes the patches applied so far and reports failure.
      if (applyCallPatch(namePatches, memory, sites[t][row], 5,
                         reinterpret_cast<std::uintptr_t>(kNameHooks[row])) != PatchResult::Applied) {
        undoPatches(namePatches, memory);
        return false;
      }
    }
  }
  return true;
}

// Restores every site recorded in namePatches.
void undoViewNamePatches() {
  ProcessCodeMemory memory;
  undoPatches(namePatches, memory);
}

}  // namespace zelto::module
