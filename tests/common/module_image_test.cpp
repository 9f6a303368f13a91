// The real ZeltoFS9.dll, loaded the way the simulator loads it, exports the block's image.
#include <windows.h>

#include <cstring>

#include <gtest/gtest.h>

#include "common/view_block.h"

namespace zelto {
namespace {

TEST(ModuleImage, ExportsTheInitialViewBlock) {
  HMODULE module = LoadLibraryW(L"ZeltoFS9.dll");
  ASSERT_NE(nullptr, module) << GetLastError();
  auto* block = reinterpret_cast<const ViewBlock*>(GetProcAddress(module, kViewBlockExport));
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % 4);
  EXPECT_EQ(0, std::memcmp(block, "KXFV", 4));
  EXPECT_EQ(kViewBlockVersion, block->version);
  EXPECT_EQ(0u, block->moduleStatus);
  EXPECT_EQ(0u, block->poseSequence);
  FreeLibrary(module);
}

}  // namespace
}  // namespace zelto
