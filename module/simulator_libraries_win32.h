// The simulator's libraries as loaded in this process: found by name (never loaded here), with
// their image size from the PE header and their `Linkage` record.
#pragma once

#include <cstdint>

#include "module/code_check.h"

namespace zelto::module {

// The loaded library `name`; false when it is not loaded or its headers are unreadable.
bool findLoadedLibrary(const wchar_t* name, LoadedImage& out);

// The library's exported `Linkage` record, or nullptr.
std::uint8_t* linkageRecord(const LoadedImage& image);

// The u32 at `record` + `offset`.
inline std::uint32_t recordWord(const std::uint8_t* record, std::uint32_t offset) {
  return *reinterpret_cast<const std::uint32_t*>(record + offset);
}

// The address stored at image + `offset` when it lies inside the image with `room` bytes.
bool imagePointer(const LoadedImage& image, std::uint32_t offset, std::uint32_t room,
                  std::uintptr_t& out);

}  // namespace zelto::module
