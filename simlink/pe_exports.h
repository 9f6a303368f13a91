// Named exports of a module loaded in another process, found by reading its PE image there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "simlink/process_memory.h"

namespace zelto {

// A module of the other process: where it is loaded and how large its image is.
struct RemoteModule {
  std::uint32_t base = 0;
  std::uint32_t size = 0;
};

// The address of export `name` (matched byte for byte) in `module`, or nothing when the image is
// not a 32-bit PE with a sound export directory inside the module, or the name is not exported,
// or its entry points outside the module.
std::optional<std::uint32_t> findExport(ProcessMemory& memory, const RemoteModule& module,
                                        std::string_view name);

}  // namespace zelto
