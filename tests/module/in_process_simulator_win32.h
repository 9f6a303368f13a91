// The stand-in's six libraries loaded into the test process the way fs9.exe loads them (records
// collected, import tables filled, init entries run), and ZeltoFS9.dll loaded beside them. The
// tests call the frame's stages that the libraries export and look at the view object, the
// block and the code directly.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/performance_counter_win32.h"
#include "common/view_block.h"

namespace zelto::module::test {

class InProcessSimulator {
 public:
  InProcessSimulator();   // loads and starts the libraries; ok() tells whether that worked
  ~InProcessSimulator();  // the module's deinit (when initialised), the libraries' deinits
  bool ok() const { return ok_; }

  HMODULE library(const wchar_t* name) const;
  template <typename F>
  F stage(const wchar_t* libraryName, const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library(libraryName), name)));
  }
  std::uint8_t* at(const wchar_t* libraryName, std::uint32_t offset) const {
    return reinterpret_cast<std::uint8_t*>(library(libraryName)) + offset;
  }

  // Loads ZeltoFS9.dll from beside the test and runs its init; false when it did not load.
  bool startModule();
  void stopModule();  // its deinit
  // Releases the module without its deinit, as an unload by the loader would.
  void unloadModule();
  ViewBlock& block() const { return *block_; }

  std::uint8_t* view() const { return view_; }

 private:
  struct Library {
    HMODULE module;
    std::uint8_t* linkage;
  };
  std::vector<Library> libraries_;
  HMODULE zelto_ = nullptr;
  void (*moduleDeinit_)() = nullptr;
  bool moduleRunning_ = false;
  ViewBlock* block_ = nullptr;
  std::uint8_t* view_ = nullptr;
  bool ok_ = false;
};

// Writes a pose the way the program does: the other buffer first, then the sequence.
void publishPose(ViewBlock& block, const PoseRecord& pose);

}  // namespace zelto::module::test
