/*
 * Implements ProcessMemory with the Win32 read and write calls, widening each 32-bit address to a
 * pointer and treating a null handle or any short transfer as failure.
 */
#include "simlink/process_memory_win32.h"

#include <windows.h>

#include <cstdint>

namespace zelto {
namespace {

// Zero-extends, so addresses above 2 GiB keep their value in a 64-bit build.
void* remoteAddress(std::uint32_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

bool Win32ProcessMemory::read(std::uint32_t address, void* out, std::uint32_t size) {
  SIZE_T moved = 0;
  return process_ && ReadProcessMemory(process_, remoteAddress(address), out, size, &moved) &&
         moved == size;
}

bool Win32ProcessMemory::write(std::uint32_t address, const void* data, std::uint32_t size) {
  SIZE_T moved = 0;
  return process_ && WriteProcessMemory(process_, remoteAddress(address), data, size, &moved) &&
         moved == size;
}

}  // namespace zelto
