// The numbers of one aircraft.cfg value, as the simulator's files write them: "1.5, 0, -2.25"
// with optional comments after them.
#pragma once

#include <string_view>
#include <vector>

namespace zelto {

// Scans left to right: stops at ";" or "//", skips commas and white space, otherwise takes a
// decimal number (sign, digits, fraction, exponent) and stops when none stands there.
std::vector<double> scanNumberList(std::string_view text);

}  // namespace zelto
