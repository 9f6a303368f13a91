// The module's exports: the simulator's module record, an empty import request, and the shared
// view block starting from its file image.
#include <cstdint>

#include "common/sim_layout.h"
#include "common/view_block.h"
#include "module/module_entry_win32.h"

namespace {

// "ZLTO" as it reads in memory.
constexpr std::uint32_t kModuleIdentifier = 'Z' | ('L' << 8) | ('T' << 16) | (std::uint32_t('O') << 24);

struct ModuleLinkage {
  std::uint32_t identifier;
  void (*init)();
  void (*deinit)();
  std::uint32_t flags;
  std::uint32_t priority;
  std::uint32_t interfaceVersion;
  void* moduleTable;
};
static_assert(sizeof(ModuleLinkage) == zelto::sim::linkage::kSize);

struct ImportRequest {
  std::uint32_t identifier;
  void* record;
};
static_assert(sizeof(ImportRequest) == zelto::sim::kImportEntrySize);

}  // namespace

extern "C" {
__declspec(dllexport) zelto::ViewBlock ZeltoFineView = zelto::initialViewBlock();

__declspec(dllexport) ModuleLinkage Linkage = {
    kModuleIdentifier, &zelto::module::moduleInit, &zelto::module::moduleDeinit, 0, 0,
    zelto::sim::kInterfaceVersion, nullptr};

__declspec(dllexport) ImportRequest ImportTable[1] = {{0, nullptr}};
}

namespace zelto::module {
ViewBlock& viewBlock() { return ZeltoFineView; }
}  // namespace zelto::module
