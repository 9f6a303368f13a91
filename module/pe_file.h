// Reading a library file as the loader would map it: bytes by their offset from the image base.
// Used by the tool that takes the check tables' expected bytes from a simulator build.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelto::module {

struct PeSection {
  std::uint32_t virtualAddress;
  std::uint32_t virtualSize;
  std::uint32_t rawOffset;
  std::uint32_t rawSize;
};

struct PeFile {
  std::uint32_t imageSize = 0;
  std::uint32_t relocationsOffset = 0;  // the base relocation table, from the image base
  std::uint32_t relocationsSize = 0;
  std::vector<PeSection> sections;
};

// Parses the headers of a 32-bit PE file; nothing when any header is short or malformed.
std::optional<PeFile> parsePeFile(std::span<const std::uint8_t> file);

// The `length` bytes at `offset` from the image base as mapped (zeros past a section's raw
// data); nothing when the range is not wholly inside one section.
std::optional<std::vector<std::uint8_t>> mappedBytes(const PeFile& pe,
                                                    std::span<const std::uint8_t> file,
                                                    std::uint32_t offset, std::uint32_t length);

// The offsets of the 32-bit words that the loader rewrites when the library does not load at
// its preferred base; nothing when the relocation table is malformed.
std::optional<std::vector<std::uint32_t>> relocatedWords(const PeFile& pe,
                                                       std::span<const std::uint8_t> file);

}  // namespace zelto::module
