#include "module/pe_file.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

void put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  std::memcpy(&f[at], &v, 4);
}
void put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
  std::memcpy(&f[at], &v, 2);
}

// A 32-bit PE file with one section: RVA 0x1000, 0x3000 bytes mapped, 0x200 raw at 0x400.
std::vector<std::uint8_t> smallLibrary() {
  std::vector<std::uint8_t> f(0x600, 0);
  f[0] = 'M';
  f[1] = 'Z';
  put32(f, 0x3C, 0x80);
  std::memcpy(&f[0x80], "PE\0\0", 4);
  put16(f, 0x86, 1);     // sections
  put16(f, 0x94, 0xE0);  // optional header size
  put16(f, 0x98, 0x10B);
  put32(f, 0x98 + 56, 0x4000);  // image size
  const std::size_t section = 0x98 + 0xE0;
  put32(f, section + 8, 0x3000);
  put32(f, section + 12, 0x1000);
  put32(f, section + 16, 0x200);
  put32(f, section + 20, 0x400);
  for (int i = 0; i < 0x200; ++i) f[0x400 + i] = std::uint8_t(i);
  return f;
}

TEST(PeFile, BytesByImageOffset) {
  const auto file = smallLibrary();
  const auto pe = parsePeFile(file);
  ASSERT_TRUE(pe.has_value());
  EXPECT_EQ(0x4000u, pe->imageSize);
  ASSERT_EQ(1u, pe->sections.size());
  EXPECT_EQ((std::vector<std::uint8_t>{0x10, 0x11, 0x12}), mappedBytes(*pe, file, 0x1010, 3));
  // Past the raw data the section is mapped as zeros.
  EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0, 0}), mappedBytes(*pe, file, 0x11FF, 3));
  EXPECT_FALSE(mappedBytes(*pe, file, 0x0FFF, 2));  // headers: in no section
  EXPECT_FALSE(mappedBytes(*pe, file, 0x3FFF, 2));  // beyond the section
  EXPECT_FALSE(mappedBytes(*pe, file, 0xFFFFFFFF, 2));
}

TEST(PeFile, MalformedHeadersAreRefused) {
  const auto good = smallLibrary();
  auto noMz = good;
  noMz[0] = 'X';
  EXPECT_FALSE(parsePeFile(noMz));
  auto farPe = good;
  put32(farPe, 0x3C, 0x10000);
  EXPECT_FALSE(parsePeFile(farPe));
  auto pe64 = good;
  put16(pe64, 0x98, 0x20B);
  EXPECT_FALSE(parsePeFile(pe64));
  auto hugeImage = good;  // would make mapping a range allocate gigabytes
  put32(hugeImage, 0x98 + 56, 0x70000000);
  EXPECT_FALSE(parsePeFile(hugeImage));
  auto truncated = good;
  truncated.resize(0x98 + 0xE0 + 20);  // the section header cut short
  EXPECT_FALSE(parsePeFile(truncated));
  auto rawPastEnd = good;
  rawPastEnd.resize(0x500);
  const auto pe = parsePeFile(rawPastEnd);
  ASSERT_TRUE(pe.has_value());
  EXPECT_FALSE(mappedBytes(*pe, rawPastEnd, 0x1100, 4));  // its raw bytes are not in the file
}

TEST(PeFile, RelocatedWordsFromTheRelocationTable) {
  auto file = smallLibrary();
  // Relocation directory -> RVA 0x1100, 16 bytes: page 0x1000, two HIGHLOW entries, one pad.
  put32(file, 0x98 + 96 + 40, 0x1100);
  put32(file, 0x98 + 96 + 44, 16);
  put32(file, 0x500, 0x1000);
  put32(file, 0x504, 16);
  put16(file, 0x508, 0x3010);
  put16(file, 0x50A, 0x3FFC);
  put16(file, 0x50C, 0x0000);
  put16(file, 0x50E, 0x0000);
  const auto pe = parsePeFile(file);
  ASSERT_TRUE(pe.has_value());
  EXPECT_EQ((std::vector<std::uint32_t>{0x1010, 0x1FFC}), relocatedWords(*pe, file));
  put16(file, 0x50C, 0xA000);  // a 64-bit relocation has no place in a 32-bit library
  EXPECT_FALSE(relocatedWords(*parsePeFile(file), file));
  put32(file, 0x504, 7);  // a block shorter than its header
  EXPECT_FALSE(relocatedWords(*parsePeFile(file), file));
}

}  // namespace
}  // namespace zelto::module
