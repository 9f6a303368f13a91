// The shared view block and the simulator's current view in another process, reached the way
// the program reaches them: the modules of the process, the exports' addresses, cross-process
// reads and writes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/view_block.h"

namespace zelto::module::test {

class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, DWORD processId) : process_(process), processId_(processId) {}

  // Finds ZeltoFS9.dll's block and GLOBAL.DLL's record; false until both are loaded.
  bool locate();
  bool read(std::uint32_t address, void* out, std::size_t size) const;
  bool write(std::uint32_t address, const void* data, std::size_t size) const;

  std::uint32_t blockAddress() const { return block_; }
  bool moduleStatus(std::uint32_t& status) const;
  // The current view object's address, or 0.
  std::uint32_t currentView() const;
  // Publishes a pose: the other buffer first, then the sequence.
  bool publishPose(const PoseRecord& pose) const;

 private:
  HANDLE process_;
  DWORD processId_;
  std::uint32_t block_ = 0;
  std::uint32_t globalRecord_ = 0;
};

}  // namespace zelto::module::test
