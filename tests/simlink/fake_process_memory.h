// An in-memory stand-in for another process's address space.
//
// Regions are mapped at 32-bit addresses onto buffers of the test; an access must lie inside one
// region. Aligned words are copied whole with atomic accesses, so that a test thread can play the
// other process while this one reads or writes. Hooks inject failures and changes between reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "common/shared_words.h"
#include "simlink/process_memory.h"

namespace zelto::testing {

class FakeProcessMemory : public ProcessMemory {
 public:
  // Maps `size` bytes at `address` onto `storage`, which the test keeps alive.
  void map(std::uint32_t address, void* storage, std::uint32_t size) {
    regions_.push_back({address, size, static_cast<unsigned char*>(storage)});
  }
  // Maps a zero-filled region owned by the fake and returns its bytes.
  unsigned char* add(std::uint32_t address, std::uint32_t size) {
    owned_.push_back(std::make_unique<std::uint32_t[]>((size + 3) / 4));
    std::memset(owned_.back().get(), 0, size);
    map(address, owned_.back().get(), size);
    return reinterpret_cast<unsigned char*>(owned_.back().get());
  }
  // Drops every mapping (the process went away).
  void unmapAll() { regions_.clear(); }

  // Returning true makes the access fail (as a failed or short transfer would).
  std::function<bool(bool isWrite, std::uint32_t address, std::uint32_t size)> fault;
  // Called after each successful read: lets a test change memory between two reads.
  std::function<void(std::uint32_t address, std::uint32_t size)> afterRead;

  int reads = 0;
  int writes = 0;

  bool read(std::uint32_t address, void* out, std::uint32_t size) override {
    ++reads;
    if (fault && fault(false, address, size)) return false;
    unsigned char* bytes = find(address, size);
    if (!bytes) return false;
    copy(static_cast<unsigned char*>(out), bytes, size, false);
    if (afterRead) afterRead(address, size);
    return true;
  }

  bool write(std::uint32_t address, const void* data, std::uint32_t size) override {
    ++writes;
    if (fault && fault(true, address, size)) return false;
    unsigned char* bytes = find(address, size);
    if (!bytes) return false;
    copy(bytes, static_cast<const unsigned char*>(data), size, true);
    return true;
  }

 private:
  struct Region {
    std::uint32_t address;
    std::uint32_t size;
    unsigned char* bytes;
  };

  unsigned char* find(std::uint32_t address, std::uint32_t size) {
    for (const Region& r : regions_) {
      const std::uint64_t offset = std::uint64_t{address} - r.address;
      if (address >= r.address && offset + size <= r.size) return r.bytes + offset;
    }
    return nullptr;
  }

  // Ascending word by word, as the real copy moves through memory.
  static void copy(unsigned char* dst, const unsigned char* src, std::uint32_t size, bool toShared) {
    const bool aligned = reinterpret_cast<std::uintptr_t>(toShared ? dst : src) % 4 == 0;
    std::uint32_t i = 0;
    for (; aligned && i + 4 <= size; i += 4) {
      if (toShared) {
        std::uint32_t w;
        std::memcpy(&w, src + i, 4);
        storeWordRelease(dst + i, w);
      } else {
        const std::uint32_t w = loadWordAcquire(src + i);
        std::memcpy(dst + i, &w, 4);
      }
    }
    for (; i < size; ++i) {
      if (toShared) {
        __atomic_store_n(dst + i, src[i], __ATOMIC_RELEASE);
      } else {
        dst[i] = __atomic_load_n(src + i, __ATOMIC_ACQUIRE);
      }
    }
  }

  std::vector<Region> regions_;
  std::vector<std::unique_ptr<std::uint32_t[]>> owned_;
};

}  // namespace zelto::testing
