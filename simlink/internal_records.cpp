#include "simlink/internal_records.h"

#include <algorithm>
#include <map>

#include "common/sim_layout.h"

namespace zelto {

std::vector<ImportEntry> readImportTable(ProcessMemory& memory, const RemoteModule& module) {
  const std::optional<std::uint32_t> table = findExport(memory, module, sim::kImportTableExport);
  if (!table) return {};
  // One read, up to 128 entries but never past the module's image.
  const std::uint32_t room = module.base + module.size - *table;
  const std::uint32_t count = std::min(room / sim::kImportEntrySize, sim::kImportTableMaxEntries);
  std::vector<ImportEntry> entries(count);
  if (count == 0 || !memory.read(*table, entries.data(), count * sim::kImportEntrySize)) return {};
  const auto end = std::find_if(entries.begin(), entries.end(),
                                [](const ImportEntry& e) { return e.identifier == 0; });
  entries.erase(end, entries.end());
  return entries;
}

std::uint32_t voteForRecord(const std::vector<std::vector<ImportEntry>>& tables, std::uint32_t identifier) {
  std::map<std::uint32_t, std::uint32_t> votes;  // address -> modules naming it, in address order
  for (const std::vector<ImportEntry>& table : tables) {
    std::vector<std::uint32_t> named;
    for (const ImportEntry& e : table) {
      if (e.identifier != identifier || e.address == 0) continue;
      if (std::find(named.begin(), named.end(), e.address) != named.end()) continue;
      named.push_back(e.address);
      ++votes[e.address];
    }
  }
  std::uint32_t best = 0, bestVotes = 0;
  for (const auto& [address, count] : votes) {
    if (count > bestVotes) best = address, bestVotes = count;
  }
  return bestVotes >= sim::kMinimumVotes ? best : 0;
}

InternalRecords resolveInternalRecords(ProcessMemory& memory, const std::vector<RemoteModule>& modules) {
  std::vector<std::vector<ImportEntry>> tables;
  for (const RemoteModule& module : modules) tables.push_back(readImportTable(memory, module));
  return {voteForRecord(tables, sim::kGlobalRecordId), voteForRecord(tables, sim::kWindowRecordId),
          voteForRecord(tables, sim::kAircraftRecordId)};
}

}  // namespace zelto
