/*
 * Backs the import mechanism with one map from identifier to address: add registers records, and
 * resolve uses find to fill a table's addresses.
 */
#include "testbed/core/record_directory.h"

namespace zelto::testbed {

bool RecordDirectory::add(std::uint32_t id, std::uint32_t address) {
  if (id == 0 || address == 0) return false;
  return records_.emplace(id, address).second;
}

std::uint32_t RecordDirectory::find(std::uint32_t id) const {
  const auto it = records_.find(id);
  return it == records_.end() ? 0 : it->second;
}

int RecordDirectory::resolve(ImportEntry* table, std::uint32_t maxEntries) const {
  int unresolved = 0;
  // Stops at the first identifier 0 or at maxEntries; the terminating entry is not written.
  for (std::uint32_t i = 0; i < maxEntries && table[i].id != 0; ++i) {
    table[i].address = find(table[i].id);
    if (table[i].address == 0) ++unresolved;
  }
  return unresolved;
}

}  // namespace zelto::testbed
