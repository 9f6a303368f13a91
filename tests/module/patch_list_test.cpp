/*
 * Checks applyCallPatch and undoPatches over BufferMemory, an in-memory CodeMemory whose writes
 * can be refused on demand. A call patch writes E8 with a 32-bit displacement from the end of the
 * 5-byte call, then 0x90 over the rest of the length. Each applied patch is recorded in the
 * PatchList, and undo restores the saved bytes newest first. Lengths 4 and 17 are refused, the
 * list holds kMaxPatches entries, and a failed read or write records nothing.
 */
#include "module/patch_list.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

// Code memory over a buffer at a pretend load address; writes can be refused from the n-th on.
class BufferMemory : public CodeMemory {
 public:
  static constexpr std::uintptr_t kBase = 0x10000000;
  explicit BufferMemory(std::size_t size) : bytes(size) {
    // Because 7 is odd, each byte value appears once in a 256-byte buffer, so a restore that
    // leaves filler behind shows up.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + 3);
  }
  bool read(std::uintptr_t address, void* out, std::size_t size) override {
    if (!inside(address, size)) return false;
    std::memcpy(out, &bytes[address - kBase], size);
    return true;
  }
  bool write(std::uintptr_t address, const void* data, std::size_t size) override {
    // `writes` counts only successful writes, so refuseFromWrite = 0 refuses the first write and
    // -1 never matches; refusedAddress refuses only writes that start exactly there.
    if (!inside(address, size) || writes == refuseFromWrite || address == refusedAddress) {
      return false;
    }
    ++writes;
    std::memcpy(&bytes[address - kBase], data, size);
    return true;
  }
  bool inside(std::uintptr_t address, std::size_t size) const {
    return address >= kBase && address + size <= kBase + bytes.size();
  }
  std::vector<std::uint8_t> bytes;
  int writes = 0;
  int refuseFromWrite = -1;
  std::uintptr_t refusedAddress = 0;
};

TEST(PatchList, WritesCallAndFillerThenUndoRestoresExactly) {
  BufferMemory memory(256);
  const std::vector<std::uint8_t> before = memory.bytes;
  PatchList list;
  const std::uintptr_t site = BufferMemory::kBase + 0x20;
  ASSERT_EQ(PatchResult::Applied, applyCallPatch(list, memory, site, 10, site + 0x1000));
  // Target site + 0x1000 minus the call's end site + 5 gives 0xFFB, stored little-endian as FB 0F
  // 00 00, followed by five fillers.
  const std::uint8_t expected[10] = {0xE8, 0xFB, 0x0F, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90, 0x90};
  EXPECT_EQ(0, std::memcmp(&memory.bytes[0x20], expected, 10));
  EXPECT_EQ(before[0x2A], memory.bytes[0x2A]);
  // A backward target: the displacement wraps as a signed 32-bit value.
  ASSERT_EQ(PatchResult::Applied, applyCallPatch(list, memory, site + 0x40, 5, site - 0x10));
  EXPECT_EQ(0xE8, memory.bytes[0x60]);
  std::int32_t displacement;
  std::memcpy(&displacement, &memory.bytes[0x61], 4);
  // The call at site + 0x40 ends at site + 0x45, so the target site - 0x10 gives -0x55.
  EXPECT_EQ(-0x10 - 0x40 - 5, displacement);
  EXPECT_EQ(2, list.count);
  EXPECT_TRUE(undoPatches(list, memory));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(before, memory.bytes);
}

TEST(PatchList, OverlappingPatchesUndoInReverseOrder) {
  BufferMemory memory(64);
  const std::vector<std::uint8_t> before = memory.bytes;
  PatchList list;
  const std::uintptr_t site = BufferMemory::kBase + 8;
  ASSERT_EQ(PatchResult::Applied, applyCallPatch(list, memory, site, 8, site + 100));
  // This second patch overwrites bytes 4 to 7 of the first. Undoing the first patch before the
  // second would leave the first patch's bytes there.
  ASSERT_EQ(PatchResult::Applied, applyCallPatch(list, memory, site + 4, 6, site + 200));
  EXPECT_TRUE(undoPatches(list, memory));
  EXPECT_EQ(before, memory.bytes);
}

TEST(PatchList, RefusedLengthsAndFullList) {
  BufferMemory memory(512);
  PatchList list;
  // 4 is too short for the 5-byte call and 17 is over the limit, so the target is never looked at.
  EXPECT_EQ(PatchResult::BadLength, applyCallPatch(list, memory, BufferMemory::kBase, 4, 0));
  EXPECT_EQ(PatchResult::BadLength, applyCallPatch(list, memory, BufferMemory::kBase, 17, 0));
  // Adjacent 16-byte patches fill the list without overlapping.
  for (int i = 0; i < kMaxPatches; ++i) {
    ASSERT_EQ(PatchResult::Applied,
              applyCallPatch(list, memory, BufferMemory::kBase + 16 * i, 16, BufferMemory::kBase));
  }
  EXPECT_EQ(PatchResult::ListFull,
            applyCallPatch(list, memory, BufferMemory::kBase + 200, 5, BufferMemory::kBase));
  EXPECT_EQ(kMaxPatches, list.count);
}

TEST(PatchList, FailedReadOrWriteRecordsNothing) {
  BufferMemory memory(32);
  const std::vector<std::uint8_t> before = memory.bytes;
  PatchList list;
  // Bytes 30 to 34 run past the 32-byte buffer, so reading the original bytes fails.
  EXPECT_EQ(PatchResult::ReadFailed,
            applyCallPatch(list, memory, BufferMemory::kBase + 30, 5, BufferMemory::kBase));
  memory.refuseFromWrite = 0;
  EXPECT_EQ(PatchResult::WriteFailed,
            applyCallPatch(list, memory, BufferMemory::kBase, 5, BufferMemory::kBase + 16));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(before, memory.bytes);
}

TEST(PatchList, UndoKeepsGoingPastAFailedRestore) {
  BufferMemory memory(64);
  const std::vector<std::uint8_t> before = memory.bytes;
  PatchList list;
  ASSERT_EQ(PatchResult::Applied,
            applyCallPatch(list, memory, BufferMemory::kBase, 5, BufferMemory::kBase + 32));
  ASSERT_EQ(PatchResult::Applied,
            applyCallPatch(list, memory, BufferMemory::kBase + 16, 5, BufferMemory::kBase + 32));
  memory.refusedAddress = BufferMemory::kBase + 16;  // the newest patch cannot be restored
  // Undo reports the failure, yet still empties the list and restores the older patch.
  EXPECT_FALSE(undoPatches(list, memory));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(0xE8, memory.bytes[16]);
  EXPECT_EQ(0, std::memcmp(before.data(), memory.bytes.data(), 5));  // the older one is
}

}  // namespace
}  // namespace zelto::module
