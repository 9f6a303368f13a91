/*
 * Tests findExport on 32-bit images built by PeImage and mapped into a FakeProcessMemory at kBase.
 * A name is found by an exact byte match, then its ordinal picks the function slot, and the result
 * is kBase plus that slot's RVA. One spoiled header or directory field is enough to find nothing,
 * and so is an unreadable directory page.
 */
#include "simlink/pe_exports.h"

#include <gtest/gtest.h>

#include "tests/simlink/fake_process_memory.h"
#include "tests/simlink/pe_image.h"

namespace zelto {
namespace {

using testing::PeImage;

constexpr std::uint32_t kBase = 0x10000000;

// The mapping uses the image's own bytes, so edits to the image before the call are seen.
// moduleSize 0 means the whole image; a non-zero value lets a test declare a module extent that
// differs from the image.
std::optional<std::uint32_t> lookUp(PeImage& image, std::string_view name, std::uint32_t moduleSize = 0) {
  testing::FakeProcessMemory memory;
  memory.map(kBase, image.bytes.data(), image.size());
  return findExport(memory, {kBase, moduleSize ? moduleSize : image.size()}, name);
}

PeImage threeExports() {
  // PeImage stores the ordinals in reverse, so "Linkage" (name 0) uses function slot 2 and
  // "ZeltoFineView" (name 2) uses slot 0.
  return PeImage({{"Linkage", 0x2000}, {"ImportTable", 0x2100}, {"ZeltoFineView", 0x2200}});
}

TEST(FindExport, FindsEachNameThroughItsOrdinal) {
  PeImage image = threeExports();
  EXPECT_EQ(kBase + 0x2000, lookUp(image, "Linkage"));
  EXPECT_EQ(kBase + 0x2100, lookUp(image, "ImportTable"));
  EXPECT_EQ(kBase + 0x2200, lookUp(image, "ZeltoFineView"));
  EXPECT_FALSE(lookUp(image, "Link"));          // a prefix is not the name
  EXPECT_FALSE(lookUp(image, "ImportTable2"));  // nor a longer one
  EXPECT_FALSE(lookUp(image, "linkage"));       // byte for byte
}

// Each case spoils one field of an otherwise sound three-export image; that field alone must make
// the lookup fail.
TEST(FindExport, RejectsUnsoundImages) {
  struct Case {
    const char* what;
    void (*spoil)(PeImage&);
  } cases[] = {
      {"no MZ", [](PeImage& i) { i.bytes[1] = 'X'; }},
      {"PE headers beyond the module", [](PeImage& i) { i.put32(0x3C, 0x2FF0); }},
      {"no PE signature", [](PeImage& i) { i.bytes[PeImage::kPeOffset + 1] = 'X'; }},
      {"64-bit optional header", [](PeImage& i) { i.put16(PeImage::kOptionalHeader, 0x20B); }},
      {"optional header too short", [](PeImage& i) { i.put16(PeImage::kPeOffset + 20, 100); }},
      {"no data directories", [](PeImage& i) { i.put32(PeImage::kOptionalHeader + 92, 0); }},
      {"directory at 0", [](PeImage& i) { i.put32(PeImage::kExportDirectoryEntry, 0); }},
      {"directory of 39 bytes", [](PeImage& i) { i.put32(PeImage::kExportDirectoryEntry + 4, 39); }},
      {"directory over 4 MiB", [](PeImage& i) { i.put32(PeImage::kExportDirectoryEntry + 4, (4u << 20) + 1); }},
      {"directory past the module", [](PeImage& i) { i.put32(PeImage::kExportDirectoryEntry + 4, 0x2001); }},
      {"name table outside the directory", [](PeImage& i) { i.put32(PeImage::kExportDirectory + 32, 0x2800); }},
      {"ordinal beyond the functions", [](PeImage& i) { i.put32(PeImage::kExportDirectory + 20, 0); }},
      {"entry outside the module", [](PeImage& i) { i.put32(PeImage::kExportDirectory + 40, 0x3000); }},
      {"huge name count", [](PeImage& i) { i.put32(PeImage::kExportDirectory + 24, 0x40000001); }},
  };
  // A fresh image for each case, so the spoilings do not add up and each message names the only
  // fault present.
  for (const Case& c : cases) {
    PeImage image = threeExports();
    c.spoil(image);
    // "ZeltoFineView" is the last name; its function slot is the first one.
    EXPECT_FALSE(lookUp(image, "ZeltoFineView")) << c.what;
  }
}

// With no exports, the constructor already sizes the directory at exactly 40 bytes (text ends at
// kExportDirectory + 40). This is the smallest size accepted, where the 39-byte case above fails.
TEST(FindExport, DirectoryOfFortyBytesIsEnoughToSearch) {
  PeImage image({});
  image.put32(PeImage::kExportDirectoryEntry + 4, 40);
  EXPECT_FALSE(lookUp(image, "Linkage"));  // read and searched, nothing there
  PeImage one({{"A", 0x2000}});
  EXPECT_EQ(kBase + 0x2000, lookUp(one, "A"));
}

TEST(FindExport, UnreadableImageFindsNothing) {
  PeImage image = threeExports();
  testing::FakeProcessMemory memory;
  // Only the headers' first page is mapped, while the module still claims the whole 0x3000 bytes,
  // so the directory at 0x1000 cannot be read.
  memory.map(kBase, image.bytes.data(), 0x1000);  // the directory's page is not readable
  EXPECT_FALSE(findExport(memory, {kBase, image.size()}, "Linkage"));
}

}  // namespace
}  // namespace zelto
