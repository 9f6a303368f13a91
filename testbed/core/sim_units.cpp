/*
 * Keeps a table of the simulator's units, each with its kind and its size in the kind's base unit;
 * names map to 1-based numbers, and every conversion goes through the base unit.
 */
#include "testbed/core/sim_units.h"

#include <cstring>
#include <iterator>

namespace zelto::testbed {
namespace {

enum class Kind { Angle, Speed, Length, Scalar, Acceleration, Rotation };

struct Unit {
  const char* name;
  Kind kind;
  // Multiplying by base gives the base unit: 3 feet times 0.3048 is 0.9144 metres.
  double base;  // one unit in the kind's base unit
};

constexpr double kFoot = 0.3048;
constexpr double kPi = 3.14159265358979323846;

// Numbered from 1 in this order.
constexpr Unit kUnits[] = {
    {"degrees", Kind::Angle, kPi / 180},     {"feet per second", Kind::Speed, kFoot},
    {"GForce", Kind::Acceleration, 1},       {"feet per minute", Kind::Speed, kFoot / 60},
    {"Bool", Kind::Scalar, 1},               {"feet", Kind::Length, kFoot},
    {"knots", Kind::Speed, 1852.0 / 3600},   {"Enum", Kind::Scalar, 1},
    {"number", Kind::Scalar, 1},             {"rpm", Kind::Rotation, 1},
    {"radians", Kind::Angle, 1},             {"meters", Kind::Length, 1},
    {"meters per second", Kind::Speed, 1},
};

const Unit* unitByNumber(std::int32_t number) {
  // Number 1 is kUnits[0]; zero, negatives and numbers past the table give nullptr.
  return number >= 1 && number <= std::int32_t(std::size(kUnits)) ? &kUnits[number - 1] : nullptr;
}

}  // namespace

std::int32_t simUnitNumber(const char* name) {
  if (name == nullptr) return -1;
  for (std::int32_t i = 0; i < std::int32_t(std::size(kUnits)); ++i) {
    // The match is exact and case-sensitive; a name not in the table falls through to -1.
    if (std::strcmp(name, kUnits[i].name) == 0) return i + 1;
  }
  return -1;
}

double convertSimUnit(double value, std::int32_t from, std::int32_t to) {
  const Unit* kept = unitByNumber(from);
  const Unit* asked = unitByNumber(to);
  if (kept == nullptr || asked == nullptr) return 0;
  const double base = value * kept->base;
  // 10 knots read in meters per second: 10 x 1852/3600 = 5.144, divided by 1; read in feet, a
  // length, the kinds differ and 5.144 comes back unchanged.
  return asked->kind == kept->kind ? base / asked->base : base;
}

}  // namespace zelto::testbed
