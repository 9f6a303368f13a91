// Builds small 32-bit PE images in memory, with an export directory, for the export lookup and
// attach tests. Layout: DOS header at 0, PE headers at 0x40, export directory at 0x1000, free
// room for data from 0x2000 on.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zelto::testing {

struct ExportSpec {
  std::string name;
  std::uint32_t rva;
};

class PeImage {
 public:
  static constexpr std::uint32_t kPeOffset = 0x40;
  static constexpr std::uint32_t kOptionalHeader = kPeOffset + 24;
  static constexpr std::uint32_t kExportDirectoryEntry = kOptionalHeader + 96;  // rva, size
  static constexpr std::uint32_t kExportDirectory = 0x1000;
  static constexpr std::uint32_t kData = 0x2000;

  explicit PeImage(const std::vector<ExportSpec>& exports, std::uint32_t size = 0x3000) : bytes(size) {
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(0x3C, kPeOffset);
    std::memcpy(&bytes[kPeOffset], "PE\0\0", 4);
    put16(kPeOffset + 4, 0x14C);           // i386
    put16(kPeOffset + 20, 224);            // size of the optional header
    put16(kOptionalHeader, 0x10B);         // PE32
    put32(kOptionalHeader + 92, 16);       // data directories
    const auto count = static_cast<std::uint32_t>(exports.size());
    const std::uint32_t functions = kExportDirectory + 40;
    const std::uint32_t names = functions + 4 * count;
    const std::uint32_t ordinals = names + 4 * count;
    std::uint32_t text = ordinals + 2 * count;
    put32(kExportDirectory + 20, count);
    put32(kExportDirectory + 24, count);
    put32(kExportDirectory + 28, functions);
    put32(kExportDirectory + 32, names);
    put32(kExportDirectory + 36, ordinals);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Ordinals in reverse, so that a lookup that ignores them finds the wrong entry.
      const std::uint32_t slot = count - 1 - i;
      put32(functions + 4 * slot, exports[i].rva);
      put16(ordinals + 2 * i, static_cast<std::uint16_t>(slot));
      put32(names + 4 * i, text);
      std::memcpy(&bytes[text], exports[i].name.c_str(), exports[i].name.size() + 1);
      text += static_cast<std::uint32_t>(exports[i].name.size()) + 1;
    }
    put32(kExportDirectoryEntry, kExportDirectory);
    put32(kExportDirectoryEntry + 4, text - kExportDirectory);
  }

  void put16(std::uint32_t at, std::uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
  void put32(std::uint32_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
  std::uint32_t size() const { return static_cast<std::uint32_t>(bytes.size()); }

  std::vector<std::uint8_t> bytes;
};

}  // namespace zelto::testing
