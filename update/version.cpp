/*
 * Parses, compares and formats four-part versions.
 */
#include "update/version.h"

#include <array>

namespace zelto::update {
namespace {

std::optional<std::uint16_t> parseVersionNumber(std::string_view digits) {
  // At most 5 digits means the value is at most 99999, which fits in 32 bits before the 65535
  // check; "65536" is refused.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

int compareVersions(const Version& a, const Version& b) {
  const std::array<std::uint16_t, 4> left{a.major, a.minor, a.build, a.revision};
  const std::array<std::uint16_t, 4> right{b.major, b.minor, b.build, b.revision};
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

std::string formatVersion(const Version& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.build) + "." + std::to_string(version.revision);
}

std::optional<Version> parseVersion(std::string_view text) {
  std::array<std::uint16_t, 4> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::size_t dot = text.find('.');
    bool last = i + 1 == numbers.size();
    // A dot must follow each of the first three parts and none the fourth: "1.2.3" fails at the
    // third part, and "1.2.3.4.5" fails at the fourth.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    auto number = parseVersionNumber(text.substr(0, dot));
    // Empty parts, as in "1..2.3", fail here.
    if (!number) return std::nullopt;
    numbers[i] = *number;
    if (!last) text.remove_prefix(dot + 1);
  }
  return Version{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace zelto::update
