#include "tests/module/in_process_simulator_win32.h"

#include <map>

#include "common/sim_layout.h"
#include "tests/module/module_test_support_win32.h"
#include "testbed/libs/shared/library_record.h"

namespace zelto::module::test {
namespace {

// Order matters: inits run in this order, and the destructor deinitialises and frees in reverse.
const wchar_t* const kLibraries[] = {sim::kGlobalDll, sim::kWindowDll, sim::kG3dDll,
                                     sim::kSim1Dll,   sim::kPanelsDll, sim::kUtilDll};

// Import table entries hold 32-bit addresses, so only the low 32 bits of the pointer are kept.
std::uint32_t address32(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

InProcessSimulator::InProcessSimulator() {
  std::map<std::uint32_t, std::uint32_t> records;
  for (const wchar_t* name : kLibraries) {
    HMODULE module = LoadLibraryW((binFolder() + name).c_str());
    // An early return leaves ok_ false and skips linking and every init.
    if (module == nullptr) return;
    auto* linkage = reinterpret_cast<std::uint8_t*>(GetProcAddress(module, sim::kLinkageExport));
    if (linkage == nullptr) return;
    libraries_.push_back({module, linkage});
    // The linkage's first four bytes are the library's id; with a duplicate id the later library
    // replaces the earlier one.
    records[*reinterpret_cast<std::uint32_t*>(linkage)] = address32(linkage);
  }
  for (const Library& l : libraries_) {
    auto* imports = reinterpret_cast<testbed::ImportEntry*>(
        GetProcAddress(l.module, sim::kImportTableExport));
    // A table ends at an id of 0, a library without the export is skipped, and ids with no record
    // are left as they are.
    for (int i = 0; imports != nullptr && imports[i].id != 0; ++i) {
      const auto found = records.find(imports[i].id);
      if (found != records.end()) imports[i].address = found->second;
    }
  }
  // Inits run only after every table is filled, so an init can reach any library.
  for (const Library& l : libraries_) {
    reinterpret_cast<testbed::LinkageHead*>(l.linkage)->init();
  }
  view_ = stage<std::uint8_t* (*)()>(sim::kWindowDll, "MainView")();
  ok_ = view_ != nullptr;
}

InProcessSimulator::~InProcessSimulator() {
  // The module is stopped while the libraries are still initialised.
  stopModule();
  if (zelto_ != nullptr) FreeLibrary(zelto_);
  for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) {
    reinterpret_cast<testbed::LinkageHead*>(it->linkage)->deinit();
  }
  for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) FreeLibrary(it->module);
}

// GetModuleHandleW adds no reference, so nothing here needs a FreeLibrary.
HMODULE InProcessSimulator::library(const wchar_t* name) const { return GetModuleHandleW(name); }

bool InProcessSimulator::startModule() {
  // Reuses a module that is still loaded after stopModule; after unloadModule it loads afresh.
  if (zelto_ == nullptr) zelto_ = LoadLibraryW((binFolder() + L"ZeltoFS9.dll").c_str());
  if (zelto_ == nullptr) return false;
  auto* linkage = reinterpret_cast<testbed::LinkageHead*>(GetProcAddress(zelto_, sim::kLinkageExport));
  block_ = reinterpret_cast<ViewBlock*>(GetProcAddress(zelto_, kViewBlockExport));
  if (linkage == nullptr || block_ == nullptr) return false;
  moduleDeinit_ = linkage->deinit;
  linkage->init();
  moduleRunning_ = true;
  return true;
}

void InProcessSimulator::stopModule() {
  // Makes a second stop, or the destructor after a stop, do nothing.
  if (!moduleRunning_) return;
  moduleDeinit_();
  moduleRunning_ = false;
}

void InProcessSimulator::unloadModule() {
  if (zelto_ != nullptr) FreeLibrary(zelto_);
  zelto_ = nullptr;
  block_ = nullptr;
  // Cleared without deinit so that neither a later stop nor the destructor calls moduleDeinit_ in
  // freed code.
  moduleRunning_ = false;
}

void publishPose(ViewBlock& block, const PoseRecord& pose) {
  // The pose goes into the buffer the current sequence does not name, and the release store then
  // publishes it; e.g. sequence 5 gives next 6, which writes buffer 0.
  const std::uint32_t next = block.poseSequence + 1;
  block.poseBuffers[next % 2] = pose;
  __atomic_store_n(&block.poseSequence, next, __ATOMIC_RELEASE);
}

}  // namespace zelto::module::test
