// Decimal numbers as people write them in text files: an optional sign, digits with an optional
// fraction, an optional exponent. No hexadecimal, "inf" or "nan", whatever the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelto {

// The length of the number at the start of `text` (0 when none stands there, or when it lies
// beyond a double's range) and its value.
std::size_t parseDecimalPrefix(std::string_view text, double& value);

}  // namespace zelto
