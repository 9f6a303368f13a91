#include "simlink/number_list.h"

#include <charconv>
#include <system_error>

namespace zelto {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// The length of the decimal number at the start of `s` (0 when there is none) and its value.
std::size_t parseDecimal(std::string_view s, double& value) {
  std::size_t i = 0;
  const bool plus = i < s.size() && s[i] == '+';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t intEnd = skipDigits(s, i);
  std::size_t end = intEnd;
  std::size_t fracDigits = 0;
  if (end < s.size() && s[end] == '.') {
    const std::size_t fracEnd = skipDigits(s, end + 1);
    fracDigits = fracEnd - end - 1;
    end = fracEnd;
  }
  if (intEnd == i && fracDigits == 0) return 0;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    const std::size_t expEnd = skipDigits(s, e);
    if (expEnd > e) end = expEnd;
  }
  const std::size_t from = plus ? 1 : 0;
  const auto result = std::from_chars(s.data() + from, s.data() + end, value);
  // A number beyond a double's range is no usable number either.
  return result.ec == std::errc() && result.ptr == s.data() + end ? end : 0;
}

}  // namespace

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
    const std::size_t length = parseDecimal(text.substr(i), value);
    if (length == 0) break;
    numbers.push_back(value);
    i += length;
  }
  return numbers;
}

}  // namespace zelto
