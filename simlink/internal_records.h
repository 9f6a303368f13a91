// Finding the simulator's internal records (global: identifier 2, window: identifier 10,
// aircraft: identifier 23).
//
// Each of the simulator's own modules exports `ImportTable`: {identifier, record address} pairs
// ending at identifier 0, filled in by the simulator's loader. A record's address is the one most
// modules agree on; fewer than two agreeing modules leave it unknown.
#pragma once

#include <cstdint>
#include <vector>

#include "simlink/pe_exports.h"
#include "simlink/process_memory.h"

namespace zelto {

struct ImportEntry {
  std::uint32_t identifier;
  std::uint32_t address;
};

// The entries of `module`'s ImportTable, at most 128, up to the terminating identifier 0. Empty
// when the module has no such export or it cannot be read.
std::vector<ImportEntry> readImportTable(ProcessMemory& memory, const RemoteModule& module);

// The address most modules name for `identifier` (the lowest address on a tie), counted once
// per module; 0 when fewer than 2 modules agree.
std::uint32_t voteForRecord(const std::vector<std::vector<ImportEntry>>& tables, std::uint32_t identifier);

struct InternalRecords {
  std::uint32_t globalRecord = 0;
  std::uint32_t windowRecord = 0;
  std::uint32_t aircraftRecord = 0;  // identifier 23; not needed to attach
  bool known() const { return globalRecord != 0 && windowRecord != 0; }
};

InternalRecords resolveInternalRecords(ProcessMemory& memory, const std::vector<RemoteModule>& modules);

}  // namespace zelto
