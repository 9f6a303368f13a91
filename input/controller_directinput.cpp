/*
 * Computes DirectInput identity details from enumeration data: per-device instance numbers that
 * count earlier devices with the same product GUID, and a case-insensitive substring test that
 * flags devices XInput already serves.
 */
#include "input/controller_directinput.h"

#include <algorithm>

namespace zelto::input {
namespace {

bool containsIgnoringCase(std::wstring_view text, std::wstring_view upperNeedle) {
  // Only ASCII a to z are folded, and only on the text side. The needle must therefore already be
  // upper case.
  auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; };
  auto found = std::search(text.begin(), text.end(), upperNeedle.begin(), upperNeedle.end(),
                           [&](wchar_t a, wchar_t b) { return upper(a) == b; });
  return found != text.end();
}

}  // namespace

std::vector<std::uint16_t> instanceNumbers(std::span<const GuidBytes> productGuids) {
  std::vector<std::uint16_t> numbers(productGuids.size());
  for (std::size_t i = 0; i < productGuids.size(); ++i)
    numbers[i] = static_cast<std::uint16_t>(
        std::count(productGuids.begin(), productGuids.begin() + i, productGuids[i]));
  return numbers;
}

bool looksLikeXInputDevice(std::wstring_view interfacePath, std::wstring_view productName) {
  return containsIgnoringCase(interfacePath, L"IG_") || containsIgnoringCase(productName, L"XINPUT");
}

}  // namespace zelto::input
