// The simulator's units, as the stand-in's UTIL.DLL numbers them and SIM1.DLL converts to them:
// a variable is served in the unit the reader asks for, not in the one it is kept in. Units of
// one kind (angles, speeds, lengths, plain numbers) convert into each other; asked in a unit of
// another kind, a variable reads as its value in the kind's base unit (radians, metres per
// second, metres), a different number, as the simulator would give.
#pragma once

#include <cstdint>

namespace zelto::testbed {

// The unit's number (1 ...), or -1 for a name the simulator does not know.
std::int32_t simUnitNumber(const char* name);

// `value` kept in unit `from`, read in unit `to` (both unit numbers); 0 for an unknown unit.
double convertSimUnit(double value, std::int32_t from, std::int32_t to);

}  // namespace zelto::testbed
