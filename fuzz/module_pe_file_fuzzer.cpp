/*
 * Runs any bytes through parsePeFile and, only if it accepts them, through mappedBytes for each
 * kWindowCameraRanges range and the first 64 bytes, then relocatedWords; results are discarded, so
 * only a crash fails the run.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "module/check_ranges.h"
#include "module/pe_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto pe = zelto::module::parsePeFile(file);
  if (!pe) return 0;
  for (const auto& range : zelto::module::kWindowCameraRanges) {
    zelto::module::mappedBytes(*pe, file, range.offset, range.length);
  }
  zelto::module::mappedBytes(*pe, file, 0, 64);
  zelto::module::relocatedWords(*pe, file);
  return 0;
}
