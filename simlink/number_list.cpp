/*
 * Splits one value into numbers in a single pass, handing the text at each position to
 * parseDecimalPrefix and moving on by the length it used.
 */
#include "simlink/number_list.h"

#include "common/decimal_number.h"

namespace zelto {

std::vector<double> scanNumberList(std::string_view text) {
  std::vector<double> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ';' || text.substr(i, 2) == "//") break;
    if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      ++i;
      continue;
    }
    double value = 0;
    const std::size_t length = parseDecimalPrefix(text.substr(i), value);
    // Any other text ends the scan, and the numbers found before it are kept.
    if (length == 0) break;
    numbers.push_back(value);
    i += length;
  }
  return numbers;
}

}  // namespace zelto
