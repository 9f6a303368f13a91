/*
 * Parses the headers of a 32-bit PE file held in memory and maps image-relative offsets back to
 * file bytes, so data can be read from a library file as the loader would place it. parsePeFile
 * yields the image size, the base relocation directory and the section table. mappedBytes and
 * relocatedWords both take that result together with the same file bytes. ok() is checked after
 * each group of reads rather than after every field.
 */
#include "module/pe_file.h"

#include <algorithm>

#include "common/byte_reader.h"

namespace zelto::module {
namespace {

// Offset in the DOS header of the 32-bit file offset of the PE signature.
constexpr std::uint32_t kPeHeaderOffsetField = 0x3C;
// The PE32 optional header magic; PE32+ (64-bit) files are refused.
constexpr std::uint16_t kOptionalMagic32 = 0x10B;
constexpr std::uint32_t kSectionHeaderSize = 40;
// Caps the section loop and the vector it fills.
constexpr std::uint32_t kMaxSections = 96;
// The simulator's libraries are a few MiB; a larger claimed image is a damaged file, and would
// otherwise make the mapping of a range allocate whatever the header says.
constexpr std::uint32_t kMaxImageSize = 16u << 20;

// The tail of the file from offset, or an empty span when offset lies past the end, so a reader
// over it has nothing to read instead of indexing out of range.
std::span<const std::uint8_t> from(std::span<const std::uint8_t> file, std::uint64_t offset) {
  return offset <= file.size() ? file.subspan(std::size_t(offset)) : std::span<const std::uint8_t>();
}

}  // namespace

std::optional<PeFile> parsePeFile(std::span<const std::uint8_t> file) {
  ByteReader dos(file);
  if (!dos.expect("MZ")) return std::nullopt;
  ByteReader field(from(file, kPeHeaderOffsetField));
  const std::uint32_t peOffset = field.u32();
  // This only places the signature's start inside the file; the expect below checks all four
  // bytes.
  if (!field.ok() || peOffset >= file.size()) return std::nullopt;

  ByteReader pe(from(file, peOffset));
  if (!pe.expect(std::string_view("PE\0\0", 4))) return std::nullopt;
  pe.u16();  // machine
  const std::uint16_t sectionCount = pe.u16();
  pe.u32();  // time stamp
  pe.u32();  // symbol table
  pe.u32();  // symbol count
  const std::uint16_t optionalSize = pe.u16();
  pe.u16();  // characteristics
  // 60 bytes of optional header are needed to reach SizeOfImage, which is 4 bytes at offset 56.
  if (!pe.ok() || sectionCount == 0 || sectionCount > kMaxSections || optionalSize < 60) {
    return std::nullopt;
  }
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::uint64_t optionalOffset = std::uint64_t(peOffset) + 24;
  ByteReader optional(from(file, optionalOffset));
  if (optional.u16() != kOptionalMagic32) return std::nullopt;
  ByteReader sizeField(from(file, optionalOffset + 56));
  PeFile result;
  result.imageSize = sizeField.u32();
  if (!optional.ok() || !sizeField.ok() || result.imageSize > kMaxImageSize) return std::nullopt;
  // Data directories start at 96 in a PE32 optional header and take 8 bytes each; entry 5 is the
  // base relocation table, so it sits at 96 + 40 = 136 and needs 144 bytes of header.
  constexpr std::uint32_t kRelocationDirectory = 96 + 8 * 5;
  // A shorter optional header leaves both relocation fields at zero, which relocatedWords treats
  // as no relocations.
  if (optionalSize >= kRelocationDirectory + 8) {
    ByteReader directory(from(file, optionalOffset + kRelocationDirectory));
    result.relocationsOffset = directory.u32();
    result.relocationsSize = directory.u32();
    if (!directory.ok()) return std::nullopt;
  }

  // Section headers start where the declared optional header size ends, not at a fixed offset.
  ByteReader headers(from(file, optionalOffset + optionalSize));
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    if (!headers.has(kSectionHeaderSize)) return std::nullopt;
    for (int k = 0; k < 8; ++k) headers.u8();  // name
    PeSection section;
    section.virtualSize = headers.u32();
    section.virtualAddress = headers.u32();
    section.rawSize = headers.u32();
    section.rawOffset = headers.u32();
    for (int k = 0; k < 4; ++k) headers.u32();  // relocations, line numbers, counts, flags
    if (!headers.ok()) return std::nullopt;
    result.sections.push_back(section);
  }
  return result;
}

std::optional<std::vector<std::uint8_t>> mappedBytes(const PeFile& pe,
                                                    std::span<const std::uint8_t> file,
                                                    std::uint32_t offset, std::uint32_t length) {
  // The end is computed in 64 bits so offset + length cannot wrap before it is compared with the
  // image size.
  const std::uint64_t end = std::uint64_t(offset) + length;
  if (end > pe.imageSize) return std::nullopt;
  for (const PeSection& section : pe.sections) {
    const std::uint64_t sectionEnd =
        std::uint64_t(section.virtualAddress) + std::max(section.virtualSize, section.rawSize);
    // The first section that holds the whole range is used; a range that straddles two sections
    // matches none and gives nothing.
    if (offset < section.virtualAddress || end > sectionEnd) continue;
    std::vector<std::uint8_t> bytes(length, 0);
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::uint64_t inSection = std::uint64_t(offset) - section.virtualAddress + i;
      // Bytes past the section's raw data stay zero, as the loader leaves them.
      if (inSection >= section.rawSize) continue;  // mapped as zeros
      const std::uint64_t at = std::uint64_t(section.rawOffset) + inSection;
      // Raw data cut off by the end of the file fails the whole read.
      if (at >= file.size()) return std::nullopt;
      bytes[i] = file[std::size_t(at)];
    }
    return bytes;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint32_t>> relocatedWords(const PeFile& pe,
                                                       std::span<const std::uint8_t> file) {
  // IMAGE_REL_BASED_HIGHLOW marks a whole 32-bit word to adjust.
  constexpr std::uint16_t kHighLow = 3;
  constexpr std::uint16_t kAbsolute = 0;  // padding entry
  std::vector<std::uint32_t> words;
  // No relocation directory gives an empty list, not a failure.
  if (pe.relocationsSize == 0) return words;
  const auto table = mappedBytes(pe, file, pe.relocationsOffset, pe.relocationsSize);
  if (!table) return std::nullopt;
  ByteReader reader(*table);
  while (!reader.atEnd()) {
    const std::uint32_t page = reader.u32();
    const std::uint32_t blockSize = reader.u32();
    // Each block is an 8-byte header (page offset, then block size including that header) followed
    // by 2-byte entries; a block shorter than its header, with an odd byte, or running past the
    // table fails.
    if (!reader.ok() || blockSize < 8 || (blockSize - 8) % 2 != 0 || !reader.has(blockSize - 8)) {
      return std::nullopt;
    }
    for (std::uint32_t i = 0; i < (blockSize - 8) / 2; ++i) {
      const std::uint16_t entry = reader.u16();
      const std::uint16_t type = entry >> 12;
      if (type == kHighLow) {
        // The low 12 bits are the offset in the page, so page 0x3000 with entry 0x3124 has type 3
        // and names the word at 0x3124.
        words.push_back(page + (entry & 0x0FFF));
      } else if (type != kAbsolute) {
        // Any type other than HIGHLOW or padding fails the whole table.
        return std::nullopt;
      }
    }
  }
  return words;
}

}  // namespace zelto::module
