// The simulator's import mechanism: every library and module exports a Linkage record (its
// identifier first) and an ImportTable of {identifier, record address} entries ending at
// identifier 0. The simulator collects the records by identifier and fills each table's
// addresses, so that libraries reach each other's records.
#pragma once

#include <cstdint>
#include <map>

namespace zelto::testbed {

struct ImportEntry {
  std::uint32_t id;
  std::uint32_t address;  // filled by the simulator
};
static_assert(sizeof(ImportEntry) == 8);

class RecordDirectory {
 public:
  // False for identifier 0, a null address or an identifier already taken (the first stays).
  bool add(std::uint32_t id, std::uint32_t address);
  std::uint32_t find(std::uint32_t id) const;  // 0 when unknown

  // Fills the addresses of a table read up to its identifier 0 or `maxEntries`; an unknown
  // identifier is left at 0. Returns the number of entries left unresolved.
  int resolve(ImportEntry* table, std::uint32_t maxEntries) const;

 private:
  std::map<std::uint32_t, std::uint32_t> records_;
};

}  // namespace zelto::testbed
