// Call patches in the simulator's code, recorded so that every one can be undone exactly.
//
// A patch replaces 5 to 16 bytes with a near call (0xE8, 32-bit displacement) to a hook and
// no-operation bytes (0x90) up to its length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto::module {

// Code memory of the process. The Win32 adapter makes the range writable, writes, restores the
// previous protection and flushes the instruction cache; tests use a plain buffer.
class CodeMemory {
 public:
  virtual ~CodeMemory() = default;
  virtual bool read(std::uintptr_t address, void* out, std::size_t size) = 0;
  virtual bool write(std::uintptr_t address, const void* bytes, std::size_t size) = 0;
};

inline constexpr std::uint32_t kMinPatchLength = 5;
inline constexpr std::uint32_t kMaxPatchLength = 16;
inline constexpr int kMaxPatches = 8;
inline constexpr std::uint8_t kCallOpcode = 0xE8;
inline constexpr std::uint8_t kNopOpcode = 0x90;

struct PatchEntry {
  std::uintptr_t address;
  std::uint32_t length;
  std::uint8_t original[kMaxPatchLength];
};

struct PatchList {
  PatchEntry entries[kMaxPatches];
  int count = 0;
  bool empty() const { return count == 0; }
};

enum class PatchResult { Applied, BadLength, ListFull, ReadFailed, WriteFailed };

// The bytes of a call patch at `address` to `target`: E8, target - address - 5, then 0x90s.
void callPatchBytes(std::uintptr_t address, std::uint32_t length, std::uintptr_t target,
                    std::uint8_t out[kMaxPatchLength]);

// Saves the bytes at `address`, writes the call patch and records it. Nothing is recorded or
// left changed unless the result is Applied.
PatchResult applyCallPatch(PatchList& list, CodeMemory& memory, std::uintptr_t address,
                           std::uint32_t length, std::uintptr_t target);

// Restores every recorded patch, newest first, and empties the list. False when any restore
// failed (the others are still restored).
bool undoPatches(PatchList& list, CodeMemory& memory);

}  // namespace zelto::module
