/*
 * Pins the layout of the shared view block: the initial image's header and zero fill, and that the
 * variable index constants name the matching table entries.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "common/sim_variables.h"
#include "common/view_block.h"

namespace zelto {
namespace {

TEST(ViewBlockLayout, InitialImageHasMagicVersionAndZeros) {
  static const ViewBlock block = initialViewBlock();
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  EXPECT_EQ(0, std::memcmp(bytes, "KXFV", 4));
  EXPECT_EQ(10u, block.version);
  // Bytes 0 to 7 hold the magic and the version, so everything after must be zero; ASSERT stops at
  // the first stray byte instead of reporting each one.
  for (std::size_t i = 8; i < sizeof(block); ++i) ASSERT_EQ(0, bytes[i]) << "byte " << i;
}

TEST(ViewBlockLayout, VariableTableMatchesItsIndices) {
  // Spot checks across the table, so a reordered table or a shifted constant fails here.
  EXPECT_STREQ("PLANE BANK DEGREES", kSimVariables[kVarBankDegrees].name);
  EXPECT_STREQ("SURFACE CONDITION", kSimVariables[kVarSurfaceCondition].name);
  EXPECT_STREQ("PLANE LATITUDE", kSimVariables[kVarLatitude].name);
  EXPECT_STREQ("GENERAL ENG1 COMBUSTION", kSimVariables[kVarEngine1Combustion].name);
  EXPECT_STREQ("IS SLEW ACTIVE", kSimVariables[kVarSlewActive].name);
  EXPECT_STREQ("Bool", kSimVariables[kVarSlewActive].unit);
  // Every entry, checked or not, must carry both a name and a unit.
  for (const SimVariable& v : kSimVariables) {
    ASSERT_NE(nullptr, v.name);
    ASSERT_NE(nullptr, v.unit);
  }
}

}  // namespace
}  // namespace zelto
