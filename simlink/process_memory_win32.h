// ProcessMemory over a process handle (ReadProcessMemory / WriteProcessMemory).
// Windows build only; the handle is passed as void* to keep <windows.h> out of this header.
#pragma once

#include "simlink/process_memory.h"

namespace zelto {

class Win32ProcessMemory final : public ProcessMemory {
 public:
  // Does not own `process`; it must have PROCESS_VM_READ, and PROCESS_VM_WRITE for writes.
  explicit Win32ProcessMemory(void* process) : process_(process) {}

  bool read(std::uint32_t address, void* out, std::uint32_t size) override;
  bool write(std::uint32_t address, const void* data, std::uint32_t size) override;

 private:
  void* process_;
};

}  // namespace zelto
