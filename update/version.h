// The four-part version of a release ("1.2.3.4"), as the update description writes it and as
// the programs' version resources carry it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto::update {

struct Version {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;

  bool operator==(const Version&) const = default;
};

// -1, 0 or +1: the first of the four numbers that differs decides.
int compareVersions(const Version& a, const Version& b);

// "%u.%u.%u.%u".
std::string formatVersion(const Version& version);

// Four dot-separated decimal numbers of one to five digits, each at most 65535.
std::optional<Version> parseVersion(std::string_view text);

}  // namespace zelto::update
