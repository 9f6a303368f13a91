/*
 * Finds a named export in another process's 32-bit PE image by reading its headers there, then
 * reading the whole export directory at once and searching its name table. exportDirectory checks
 * the DOS and PE headers and bounds the directory inside the module. lookUpName then works only on
 * the copied bytes, turning RVAs into offsets within them. findExport adds the module base to the
 * entry it finds. Every offset taken from the image is checked through FieldReader before it is
 * used.
 */
#include "simlink/pe_exports.h"

#include <cstring>
#include <span>
#include <vector>

#include "common/byte_reader.h"

namespace zelto {
namespace {

constexpr std::uint32_t kDosHeaderSize = 64;
constexpr std::uint32_t kPeHeaderOffsetField = 0x3C;
constexpr std::uint32_t kOptionalHeaderOffset = 24;      // after "PE\0\0" and the file header
constexpr std::uint32_t kOptionalHeaderSizeField = 20;   // in the file header, from "PE"
constexpr std::uint32_t kDirectoryCountField = 92;       // in the optional header
constexpr std::uint32_t kExportDirectoryField = 96;      // first data directory: rva, size
// The headers are read at once: signature and file header, then the optional header up to and
// including the export directory entry, whose RVA and size are the last 8 bytes.
constexpr std::uint32_t kPeHeadersSize = kOptionalHeaderOffset + kExportDirectoryField + 8;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint32_t kMinExportDirectorySize = 40;
// The 4 MiB cap keeps a corrupt size from forcing a huge allocation in findExport.
constexpr std::uint32_t kMaxExportDirectorySize = 4u << 20;

// Little-endian fields at fixed offsets of a byte range; out-of-range reads clear `ok`.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::uint16_t u16(std::uint64_t offset) { return static_cast<std::uint16_t>(field(offset, 2)); }
  std::uint32_t u32(std::uint64_t offset) { return static_cast<std::uint32_t>(field(offset, 4)); }
  // True when [offset, offset + size) lies inside the range.
  bool within(std::uint64_t offset, std::uint64_t size) {
    // The subtraction comes only after offset is checked, so offset + size can never overflow;
    // once a check fails, ok_ stays false.
    if (offset <= bytes_.size() && size <= bytes_.size() - offset) return true;
    ok_ = false;
    return false;
  }

 private:
  std::uint32_t field(std::uint64_t offset, std::size_t size) {
    // An out-of-range field reads as 0 and no bytes outside the span are touched.
    if (!within(offset, size)) return 0;
    ByteReader reader(bytes_.subspan(static_cast<std::size_t>(offset), size));
    return size == 2 ? reader.u16() : reader.u32();
  }

  std::span<const std::uint8_t> bytes_;
  bool ok_ = true;
};

struct DirectoryLocation {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

std::optional<DirectoryLocation> exportDirectory(ProcessMemory& memory, const RemoteModule& module) {
  std::uint8_t dos[kDosHeaderSize];
  if (module.size < kDosHeaderSize || !memory.read(module.base, dos, sizeof dos)) return {};
  if (dos[0] != 'M' || dos[1] != 'Z') return {};
  const std::uint32_t peOffset = FieldReader(dos).u32(kPeHeaderOffsetField);
  // The PE offset comes from the image itself, so the headers it points to must fit inside the
  // module before they are read.
  if (std::uint64_t{peOffset} + kPeHeadersSize > module.size) return {};

  std::uint8_t pe[kPeHeadersSize];
  if (!memory.read(module.base + peOffset, pe, sizeof pe)) return {};
  FieldReader headers(pe);
  if (std::memcmp(pe, "PE\0\0", 4) != 0) return {};
  // The optional header must be large enough to hold the export directory entry, and magic 0x10B
  // selects the 32-bit layout that these offsets assume.
  if (headers.u16(kOptionalHeaderSizeField) < kExportDirectoryField + 8) return {};
  if (headers.u16(kOptionalHeaderOffset) != kPe32Magic) return {};
  // At least one data directory must exist, because the export directory is the first.
  if (headers.u32(kOptionalHeaderOffset + kDirectoryCountField) < 1) return {};
  DirectoryLocation dir{headers.u32(kOptionalHeaderOffset + kExportDirectoryField),
                        headers.u32(kOptionalHeaderOffset + kExportDirectoryField + 4)};
  if (dir.rva == 0 || dir.size < kMinExportDirectorySize || dir.size > kMaxExportDirectorySize) return {};
  // The sum is taken in 64 bits so that rva + size cannot wrap past the module size check.
  if (std::uint64_t{dir.rva} + dir.size > module.size) return {};
  return dir;
}

// The function entry (an RVA) that `name` maps to in the directory's bytes, or nothing.
std::optional<std::uint32_t> lookUpName(std::span<const std::uint8_t> directory, std::uint32_t directoryRva,
                                        std::string_view name) {
  FieldReader dir(directory);
  const std::uint32_t functionCount = dir.u32(20);
  const std::uint32_t nameCount = dir.u32(24);
  // The tables are addressed by RVA; they must lie inside the directory read.
  const std::uint64_t functions = std::uint64_t{dir.u32(28)} - directoryRva;
  const std::uint64_t names = std::uint64_t{dir.u32(32)} - directoryRva;
  const std::uint64_t ordinals = std::uint64_t{dir.u32(36)} - directoryRva;
  if (!dir.within(functions, std::uint64_t{functionCount} * 4) ||
      !dir.within(names, std::uint64_t{nameCount} * 4) || !dir.within(ordinals, std::uint64_t{nameCount} * 2)) {
    return {};
  }
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    const std::uint64_t text = std::uint64_t{dir.u32(names + 4 * i)} - directoryRva;
    // A name string outside the copied directory is skipped rather than failing the lookup; the
    // extra byte covers the terminating zero that is checked next.
    if (!dir.within(text, name.size() + 1)) continue;
    const auto* bytes = directory.data() + text;
    // Requiring a zero right after the compared bytes makes the match exact, so "Import" does not
    // match an export named "ImportTable".
    if (std::memcmp(bytes, name.data(), name.size()) != 0 || bytes[name.size()] != 0) continue;
    const std::uint16_t index = dir.u16(ordinals + 2 * i);
    // The ordinal table gives the index into the function table; an index past functionCount fails
    // the whole lookup rather than trying later names.
    if (index >= functionCount) return {};
    return dir.u32(functions + 4 * std::uint64_t{index});
  }
  return {};
}

}  // namespace

std::optional<std::uint32_t> findExport(ProcessMemory& memory, const RemoteModule& module,
                                        std::string_view name) {
  const std::optional<DirectoryLocation> location = exportDirectory(memory, module);
  if (!location) return {};
  std::vector<std::uint8_t> directory(location->size);
  if (!memory.read(module.base + location->rva, directory.data(), location->size)) return {};
  const std::optional<std::uint32_t> entry = lookUpName(directory, location->rva, name);
  // A zero entry, or one at or beyond the module size, is not inside the image. Example: base
  // 0x10000000 and entry 0x1234 give 0x10001234.
  if (!entry || *entry == 0 || *entry >= module.size) return {};
  return module.base + *entry;
}

}  // namespace zelto
