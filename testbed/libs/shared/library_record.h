// The shape every simulator library exports: a `Linkage` record that starts with the module
// interface's 28 bytes (identifier, init, deinit, flags, priority, interface version, module
// table) and carries the library's own data after them, and an `ImportTable` of records it wants.
#pragma once

#include <cstdint>

#include "common/sim_layout.h"
#include "testbed/core/record_directory.h"

namespace zelto::testbed {

using ModuleEntry = void (*)();  // init and deinit take nothing and return nothing

struct LinkageHead {
  std::uint32_t id;
  ModuleEntry init;
  ModuleEntry deinit;
  std::uint32_t flags;
  std::uint32_t priority;
  std::uint32_t interfaceVersion;
  void* moduleTable;
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(LinkageHead) == sim::linkage::kSize);
#endif

template <std::uint32_t Size>
struct LibraryRecord {
  LinkageHead head;
  std::uint8_t body[Size - sizeof(LinkageHead)];

  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this); }
};

// A library's own record: its identifier and entries, the interface version, the rest zero.
template <std::uint32_t Size>
constexpr LibraryRecord<Size> makeLibraryRecord(std::uint32_t id, ModuleEntry init,
                                                ModuleEntry deinit) {
  return {{id, init, deinit, 0, 0, sim::kInterfaceVersion, nullptr}, {}};
}

// The address an ImportTable entry received for `id`, or nullptr.
inline std::uint8_t* importedRecord(const ImportEntry* table, std::uint32_t id) {
  for (std::uint32_t i = 0; i < sim::kImportTableMaxEntries && table[i].id != 0; ++i) {
    if (table[i].id == id) {
      return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(table[i].address));
    }
  }
  return nullptr;
}

}  // namespace zelto::testbed
