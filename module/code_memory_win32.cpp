#include "module/code_memory_win32.h"

#include <windows.h>

#include <cstring>

namespace zelto::module {

bool ProcessCodeMemory::read(std::uintptr_t address, void* out, std::size_t size) {
  std::memcpy(out, reinterpret_cast<const void*>(address), size);
  return true;
}

bool ProcessCodeMemory::write(std::uintptr_t address, const void* bytes, std::size_t size) {
  void* target = reinterpret_cast<void*>(address);
  DWORD previous = 0;
  if (!VirtualProtect(target, size, PAGE_EXECUTE_READWRITE, &previous)) return false;
  std::memcpy(target, bytes, size);
  // The bytes are written from here on: report success so that the patch is recorded and can
  // be undone, even in the unlikely case that the old protection cannot be put back.
  DWORD ignored = 0;
  VirtualProtect(target, size, previous, &ignored);
  FlushInstructionCache(GetCurrentProcess(), target, size);
  return true;
}

}  // namespace zelto::module
