// Loads a module the way the simulator does and runs its init and deinit entries.
//   module_host_probe <module path>
// Exit code: 3 when the load was refused, else 10 + the moduleStatus that init left.
#include <windows.h>

#include <cstdint>

#include "common/view_block.h"

namespace {
struct Linkage {
  std::uint32_t identifier;
  void (*init)();
  void (*deinit)();
};
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HMODULE module = LoadLibraryW(argv[1]);
  if (module == nullptr) return 3;
  auto* linkage = reinterpret_cast<Linkage*>(GetProcAddress(module, "Linkage"));
  auto* block = reinterpret_cast<zelto::ViewBlock*>(GetProcAddress(module, zelto::kViewBlockExport));
  if (linkage == nullptr || block == nullptr) return 4;
  linkage->init();
  const int status = int(block->moduleStatus);
  linkage->deinit();
  FreeLibrary(module);
  return 10 + status;
}
