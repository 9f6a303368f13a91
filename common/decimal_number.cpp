/*
 * Reads the longest leading decimal number of a string and returns how many characters it used; 0
 * means nothing was read and `value` is left unchanged.
 */
#include "common/decimal_number.h"

#include <charconv>
#include <system_error>

namespace zelto {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

}  // namespace

std::size_t parseDecimalPrefix(std::string_view s, double& value) {
  std::size_t i = 0;
  const bool plus = !s.empty() && s[0] == '+';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++i;
  const std::size_t intEnd = skipDigits(s, i);
  std::size_t end = intEnd;
  std::size_t fracDigits = 0;
  if (end < s.size() && s[end] == '.') {
    const std::size_t fracEnd = skipDigits(s, end + 1);
    fracDigits = fracEnd - end - 1;
    end = fracEnd;
  }
  // A lone sign or point returns 0.
  if (intEnd == i && fracDigits == 0) return 0;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    const std::size_t expEnd = skipDigits(s, e);
    // An exponent marker without digits is left unread, so "2e" returns 1.
    if (expEnd > e) end = expEnd;
  }
  // from_chars refuses a leading plus, so parsing starts after it while the length still counts
  // it: "+2" returns 2.
  const std::size_t from = plus ? 1 : 0;
  double parsed = 0;
  const auto result = std::from_chars(s.data() + from, s.data() + end, parsed);
  // An out-of-range number such as "1e999" also returns 0.
  if (result.ec != std::errc() || result.ptr != s.data() + end) return 0;
  value = parsed;
  return end;
}

}  // namespace zelto
