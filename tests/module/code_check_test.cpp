/*
 * Tests the module's code checks. checkTablePasses passes only if every row's expected bytes equal
 * the image bytes at that row's offset and lie wholly inside the image. readImageWord reads a
 * little-endian word, and pointerInsideImage checks that a read of a given size fits within the
 * image's address range.
 */
#include "module/code_check.h"

#include <vector>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

TEST(CodeCheck, RowsPassOnlyWithEqualBytesInsideTheImage) {
  std::vector<std::uint8_t> image(64);
  // Each byte equals its offset, so a row's expected bytes are simply its offsets.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i);
  const LoadedImage loaded{image.data(), std::uint32_t(image.size())};
  static const std::uint8_t a[] = {4, 5, 6};
  static const std::uint8_t b[] = {62, 63};
  static const std::uint8_t wrong[] = {10, 11, 13};
  static const std::uint8_t past[] = {63, 0};
  const CodeCheckRow good[] = {{4, 3, a}, {62, 2, b}};
  EXPECT_TRUE(checkTablePasses(loaded, {good, 2}));
  // This row differs only at offset 12, and that one row is enough to fail the whole table.
  const CodeCheckRow oneWrong[] = {{4, 3, a}, {10, 3, wrong}};
  EXPECT_FALSE(checkTablePasses(loaded, {oneWrong, 2}));
  const CodeCheckRow beyondEnd[] = {{63, 2, past}};
  EXPECT_FALSE(checkTablePasses(loaded, {beyondEnd, 1}));
  // 0xFFFFFFFF + 2 would wrap in 32 bits; the row must still fail.
  const CodeCheckRow hugeOffset[] = {{0xFFFFFFFFu, 2, past}};
  EXPECT_FALSE(checkTablePasses(loaded, {hugeOffset, 1}));
  EXPECT_FALSE(checkTablePasses(LoadedImage{}, {good, 2}));
  // An empty table passes, while an empty image fails a non-empty table.
  EXPECT_TRUE(checkTablePasses(loaded, {nullptr, 0}));
  EXPECT_EQ(0x07060504u, readImageWord(loaded, 4));
}

TEST(CodeCheck, PointerInsideImageNeedsRoomForTheRead) {
  EXPECT_TRUE(pointerInsideImage(0x1000, 0x100, 0x1000, 4));
  // 0x10FC + 4 ends exactly at 0x1100, the image's end; one byte later it does not fit.
  EXPECT_TRUE(pointerInsideImage(0x1000, 0x100, 0x10FC, 4));
  EXPECT_FALSE(pointerInsideImage(0x1000, 0x100, 0x10FD, 4));
  EXPECT_FALSE(pointerInsideImage(0x1000, 0x100, 0x0FFF, 4));
  EXPECT_FALSE(pointerInsideImage(0x1000, 0x100, 0x1000, 0x101));
  // The read ends at 2^32, at the top of the address space, and must not be rejected by
  // wrap-around.
  EXPECT_TRUE(pointerInsideImage(0xFFFFFF00u, 0x100, 0xFFFFFFFCu, 4));
}

}  // namespace
}  // namespace zelto::module
