// Hexadecimal text: the client writes lower case only; digests in the update description may be
// written in either case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelto::update {

std::string toLowerHex(std::span<const std::uint8_t> bytes);

bool isLowerHex(std::string_view text);

// Any-case hexadecimal digits, two per byte; nullopt for an odd length or another character.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text);

}  // namespace zelto::update
