/*
 * Finds the simulator's internal records by reading each module's ImportTable export and letting
 * the modules vote on each record's address. resolveInternalRecords reads one table per module and
 * then runs voteForRecord once for each of the three identifiers over all the tables. A module
 * whose table is missing or unreadable adds an empty table and so casts no votes.
 */
#include "simlink/internal_records.h"

#include <algorithm>
#include <map>

#include "common/sim_layout.h"

namespace zelto {
namespace {
constexpr std::uint64_t kPageSize = 4096;  // the simulator's (x86) memory pages
}  // namespace

std::vector<ImportEntry> readImportTable(ProcessMemory& memory, const RemoteModule& module) {
  const std::optional<std::uint32_t> table = findExport(memory, module, sim::kImportTableExport);
  if (!table) return {};
  const std::uint64_t imageEnd = std::uint64_t{module.base} + module.size;
  std::vector<ImportEntry> entries;
  std::uint64_t at = *table;
  // Piece by piece up to the terminator, never into the next page before it is needed: a page
  // past the table's end may be unreadable. Never past the module's image.
  while (entries.size() < sim::kImportTableMaxEntries) {
    // Example: at = 0x1FF8 gives pageEnd 0x2000, so room is 8 bytes, or fewer when the image ends
    // first, and count is room divided by the entry size.
    const std::uint64_t pageEnd = (at / kPageSize + 1) * kPageSize;
    const std::uint64_t room = std::min(pageEnd, imageEnd) - std::min(at, imageEnd);
    std::uint64_t count = std::min<std::uint64_t>(room / sim::kImportEntrySize,
                                                  sim::kImportTableMaxEntries - entries.size());
    // When less than one entry fits before the page edge, one entry is read across the edge, but
    // only if it ends inside the image; otherwise the loop stops and keeps what it has.
    if (count == 0) count = at + sim::kImportEntrySize <= imageEnd ? 1 : 0;  // one across the page edge
    if (count == 0) break;
    std::vector<ImportEntry> piece(count);
    if (!memory.read(static_cast<std::uint32_t>(at), piece.data(),
                     static_cast<std::uint32_t>(count * sim::kImportEntrySize))) {
      // A failed read throws away the whole table, entries from earlier pieces included, so a
      // half-read table counts as no table.
      return {};
    }
    for (const ImportEntry& e : piece) {
      if (e.identifier == 0) return entries;
      entries.push_back(e);
    }
    at += count * sim::kImportEntrySize;
  }
  return entries;
}

std::uint32_t voteForRecord(const std::vector<std::vector<ImportEntry>>& tables, std::uint32_t identifier) {
  std::map<std::uint32_t, std::uint32_t> votes;  // address -> modules naming it, in address order
  for (const std::vector<ImportEntry>& table : tables) {
    std::vector<std::uint32_t> named;
    for (const ImportEntry& e : table) {
      // A null address is never a vote, and an address that one module lists twice counts only
      // once for that module, through the named list.
      if (e.identifier != identifier || e.address == 0) continue;
      if (std::find(named.begin(), named.end(), e.address) != named.end()) continue;
      named.push_back(e.address);
      ++votes[e.address];
    }
  }
  std::uint32_t best = 0, bestVotes = 0;
  for (const auto& [address, count] : votes) {
    // Strict greater-than over the map's ascending address order keeps the lowest address on a
    // tie.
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
