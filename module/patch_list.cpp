/*
 * Writes near-call patches into code memory and keeps each one's original bytes in a fixed list of
 * at most eight, so that undoPatches can write them all back in reverse order of application.
 */
#include "module/patch_list.h"

#include <cstring>

namespace zelto::module {

void callPatchBytes(std::uintptr_t address, std::uint32_t length, std::uintptr_t target,
                    std::uint8_t out[kMaxPatchLength]) {
  // The displacement counts from the end of the 5-byte call, so a patch at 0x1000 to 0x2000 gives
  // 0x2000 - 0x1000 - 5 = 0xFFB, written little-endian as FB 0F 00 00; unsigned wrap-around gives
  // backward targets their two's-complement form.
  const std::uint32_t displacement = std::uint32_t(target - address - 5);
  out[0] = kCallOpcode;
  for (int i = 0; i < 4; ++i) out[1 + i] = std::uint8_t(displacement >> (8 * i));
  // Bytes after the call, up to the patch length, become no-ops so that no fragment of an
  // overwritten instruction is left to run.
  for (std::uint32_t i = 5; i < length; ++i) out[i] = kNopOpcode;
}

PatchResult applyCallPatch(PatchList& list, CodeMemory& memory, std::uintptr_t address,
                           std::uint32_t length, std::uintptr_t target) {
  if (length < kMinPatchLength || length > kMaxPatchLength) return PatchResult::BadLength;
  if (list.count >= kMaxPatches) return PatchResult::ListFull;
  // The slot is filled before the read and write but only counted after both succeed, so a failed
  // read or write leaves the list as it was.
  PatchEntry& entry = list.entries[list.count];
  entry.address = address;
  entry.length = length;
  if (!memory.read(address, entry.original, length)) return PatchResult::ReadFailed;
  std::uint8_t patch[kMaxPatchLength];
  callPatchBytes(address, length, target, patch);
  if (!memory.write(address, patch, length)) return PatchResult::WriteFailed;
  ++list.count;
  return PatchResult::Applied;
}

bool undoPatches(PatchList& list, CodeMemory& memory) {
  bool allRestored = true;
  while (list.count > 0) {
    // The pre-decrement walks from the newest entry down, so overlapping patches are restored in
    // reverse order of application.
    const PatchEntry& entry = list.entries[--list.count];
    if (!memory.write(entry.address, entry.original, entry.length)) allRestored = false;
  }
  return allRestored;
}

}  // namespace zelto::module
