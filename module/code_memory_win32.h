// Code memory of this process: writes go through a protection change and an instruction-cache
// flush, so that patched code runs the new bytes at once.
#pragma once

#include "module/patch_list.h"

namespace zelto::module {

class ProcessCodeMemory final : public CodeMemory {
 public:
  bool read(std::uintptr_t address, void* out, std::size_t size) override;
  bool write(std::uintptr_t address, const void* bytes, std::size_t size) override;
};

}  // namespace zelto::module
