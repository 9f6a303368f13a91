#include <gtest/gtest.h>

#include "resources/strings.h"

namespace zelto {
namespace {

TEST(Strings, LooksUpByNumberAndFormats) {
  EXPECT_EQ(L"Zelto", stringText(103));
  EXPECT_EQ(L"Zelto is already running.", stringText(200));
  EXPECT_TRUE(stringText(104).empty());
  EXPECT_EQ(L"Zelto could not start its camera thread (error 5).", formatString(204, 5ul));
}

// An area's file may hold ids that fall between another file's.
TEST(Strings, FindsIdsInterleavedAcrossFiles) {
  EXPECT_EQ(L", ", stringText(958));
  EXPECT_EQ(L"Command", stringText(960));
  EXPECT_EQ(L"Put every key back to Zelto's defaults?", stringText(966));
  EXPECT_EQ(L"Remove all", stringText(967));
  EXPECT_EQ(L"Xbox controller", stringText(3074));
}

}  // namespace
}  // namespace zelto
