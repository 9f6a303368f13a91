// The simulator's units: numbers by name, and a variable read in the unit asked for.
#include "testbed/core/sim_units.h"

#include <gtest/gtest.h>

namespace zelto::testbed {
namespace {

TEST(SimUnits, NumbersByExactName) {
  EXPECT_EQ(1, simUnitNumber("degrees"));
  EXPECT_EQ(7, simUnitNumber("knots"));
  EXPECT_EQ(10, simUnitNumber("rpm"));
  EXPECT_EQ(-1, simUnitNumber("Degrees"));
  EXPECT_EQ(-1, simUnitNumber("knot"));
  EXPECT_EQ(-1, simUnitNumber(nullptr));
}

// Expected values from the units' definitions: 1 ft = 0.3048 m, 1 kt = 1852 m / 3600 s.
TEST(SimUnits, ConvertsWithinAKindAndGivesTheBaseValueAcrossKinds) {
  const std::int32_t deg = simUnitNumber("degrees"), rad = simUnitNumber("radians");
  const std::int32_t fps = simUnitNumber("feet per second"), fpm = simUnitNumber("feet per minute");
  const std::int32_t kt = simUnitNumber("knots"), feet = simUnitNumber("feet");
  const std::int32_t metres = simUnitNumber("meters"), boolean = simUnitNumber("Bool");
  struct Case {
    double value;
    std::int32_t from, to;
    double expected;
  } const cases[] = {
      {90, deg, deg, 90},
      {90, deg, rad, 1.5707963267948966},
      {100, kt, fps, 100 * 1852.0 / 3600 / 0.3048},
      {10, fps, fpm, 600},
      {1000, feet, metres, 304.8},
      {1, boolean, simUnitNumber("number"), 1},
      {180, deg, feet, 3.141592653589793},  // another kind: radians
      {100, kt, boolean, 100 * 1852.0 / 3600},
      {5, deg, -1, 0},
      {5, 99, deg, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, convertSimUnit(c.value, c.from, c.to), 1e-9)
        << c.value << " " << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace zelto::testbed
