// Checking the simulator's code against the bytes of the one build the module supports.
//
// A check table lists byte ranges as offsets from a library's load address. The expected bytes
// are data generated from the supported build's libraries (check_tables.h), kept apart from
// this code so that another build's tables can stand beside them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto::module {

struct CodeCheckRow {
  std::uint32_t offset;  // from the library's load address
  std::uint32_t length;
  const std::uint8_t* bytes;
};

struct CodeCheckTable {
  const CodeCheckRow* rows;
  std::size_t count;
};

// A library as loaded in this process: its first byte and the image size from its PE header.
struct LoadedImage {
  const std::uint8_t* base = nullptr;
  std::uint32_t imageSize = 0;
  std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(base); }
};

// Each row, in order: offset + length within the image and the bytes there equal.
bool checkTablePasses(const LoadedImage& image, const CodeCheckTable& table);

// load address <= pointer and pointer + size <= load address + image size.
bool pointerInsideImage(std::uint64_t loadAddress, std::uint64_t imageSize, std::uint64_t pointer,
                        std::uint64_t size);
inline bool pointerInsideImage(const LoadedImage& image, std::uint64_t pointer,
                               std::uint64_t size) {
  return pointerInsideImage(image.address(), image.imageSize, pointer, size);
}

// The little-endian 32-bit word at image + offset (the caller has checked the range).
std::uint32_t readImageWord(const LoadedImage& image, std::uint32_t offset);

}  // namespace zelto::module
