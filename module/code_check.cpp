/*
 * Compares byte ranges of a loaded library with expected tables, bounds-checks pointers against an
 * image and reads raw words from it.
 */
#include "module/code_check.h"

#include <cstring>

namespace zelto::module {

bool checkTablePasses(const LoadedImage& image, const CodeCheckTable& table) {
  if (image.base == nullptr) return false;
  for (std::size_t i = 0; i < table.count; ++i) {
    const CodeCheckRow& row = table.rows[i];
    // Summed in 64 bits so that a huge offset plus length cannot wrap below the image size; a row
    // ending exactly at imageSize passes.
    if (std::uint64_t(row.offset) + row.length > image.imageSize) return false;
    if (std::memcmp(image.base + row.offset, row.bytes, row.length) != 0) return false;
  }
  return true;
}

bool pointerInsideImage(std::uint64_t loadAddress, std::uint64_t imageSize, std::uint64_t pointer,
                        std::uint64_t size) {
  return loadAddress <= pointer && pointer + size <= loadAddress + imageSize;
}

std::uint32_t readImageWord(const LoadedImage& image, std::uint32_t offset) {
  std::uint32_t word;
  std::memcpy(&word, image.base + offset, sizeof(word));
  return word;
}

}  // namespace zelto::module
