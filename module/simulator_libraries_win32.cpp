/*
 * Finds simulator libraries already loaded in the process by module name and reads their in-memory
 * PE headers, their Linkage export and words inside their images.
 */
#include "module/simulator_libraries_win32.h"

#include <windows.h>

#include "common/sim_layout.h"

namespace zelto::module {

bool findLoadedLibrary(const wchar_t* name, LoadedImage& out) {
  // GetModuleHandleW loads nothing and adds no reference; it fails when the library is not loaded.
  HMODULE module = GetModuleHandleW(name);
  if (module == nullptr) return false;
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  // Reading the headers as IMAGE_NT_HEADERS32 and checking for the PE32 magic turns away 64-bit
  // images.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE ||
      nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    return false;
  }
  out.base = base;
  // SizeOfImage bounds every later image-relative read.
  out.imageSize = nt->OptionalHeader.SizeOfImage;
  return true;
}

std::uint8_t* linkageRecord(const LoadedImage& image) {
  HMODULE module = reinterpret_cast<HMODULE>(const_cast<std::uint8_t*>(image.base));
  return reinterpret_cast<std::uint8_t*>(GetProcAddress(module, sim::kLinkageExport));
}

bool imagePointer(const LoadedImage& image, std::uint32_t offset, std::uint32_t room,
                  std::uintptr_t& out) {
  // The stored word itself must lie inside the image; the 64-bit sum keeps offset + 4 from
  // wrapping.
  if (std::uint64_t(offset) + 4 > image.imageSize) return false;
  const std::uint32_t pointer = readImageWord(image, offset);
  // The stored value is an absolute address, and it must point at room bytes that lie inside the
  // image.
  if (!pointerInsideImage(image, pointer, room)) return false;
  out = pointer;
  return true;
}

}  // namespace zelto::module
