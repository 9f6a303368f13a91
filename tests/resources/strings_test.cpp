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

}  // namespace
}  // namespace zelto
