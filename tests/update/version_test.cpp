/*
 * Tests that four-part versions compare by the first part where they differ, and that parsing
 * rejects too few or too many parts, empty parts, values above 65535, six-digit parts, signs,
 * trailing spaces and letters.
 */
#include "update/version.h"

#include <gtest/gtest.h>

namespace zelto::update {
namespace {

TEST(Versions, TheFirstDifferingNumberDecides) {
  struct Case {
    Version a, b;
    int expected;
  };
  // In the first two cases, 10 against 9 in the third part decides the result, even though the
  // fourth parts (0 against 99) point the other way.
  const Case cases[] = {
      {{1, 0, 10, 0}, {1, 0, 9, 99}, 1},
      {{1, 0, 9, 99}, {1, 0, 10, 0}, -1},
      {{2, 0, 0, 0}, {1, 65535, 65535, 65535}, 1},
      {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {{1, 2, 3, 4}, {1, 2, 3, 5}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << formatVersion(c.a) << " vs " << formatVersion(c.b);
  }
}

TEST(Versions, ParseTakesFourNumbersOfOneToFiveDigits) {
  EXPECT_EQ(parseVersion("1.2.3.4"), (Version{1, 2, 3, 4}));
  EXPECT_EQ(parseVersion("65535.0.00000.7"), (Version{65535, 0, 0, 7}));
  EXPECT_EQ(formatVersion(*parseVersion("10.0.200.65535")), "10.0.200.65535");
  for (const char* bad : {"1.2.3", "1.2.3.4.5", "1.2.3.65536", "1.2.3.000001", "1..3.4", "1.2.3.4.",
                          ".1.2.3", "1.2.3.-4", "1.2.3.4 ", "", "a.b.c.d"}) {
    EXPECT_FALSE(parseVersion(bad)) << bad;
  }
}

}  // namespace
}  // namespace zelto::update
