/*
 * Tests that the Updater's command line yields a process id only for the lowercase switch
 * "/fromzelto" followed by a decimal id from 1 to 4294967295, after any leading spaces; every
 * other form yields nothing.
 */
#include "updater/command_line.h"

#include <gtest/gtest.h>

namespace zelto::updater {
namespace {

TEST(UpdaterCommandLine, TheSwitchAndANonZeroProcessId) {
  EXPECT_EQ(startingZeltoProcess(L"/fromzelto 1234"), 1234u);
  EXPECT_EQ(startingZeltoProcess(L"   /fromzelto 7"), 7u);
  EXPECT_EQ(startingZeltoProcess(L"/fromzelto 4294967295"), 4294967295u);
  for (const wchar_t* empty : {L"", L"/fromzelto", L"/fromzelto 0", L"/FromZelto 12", L"/fromzelt 12",
                               L"/fromzelto x", L"/fromzelto 4294967296", L"-fromzelto 5"}) {
    EXPECT_FALSE(startingZeltoProcess(empty)) << empty;
  }
}

}  // namespace
}  // namespace zelto::updater
