/*
 * Converts between bytes and hexadecimal text: output is always lower case, parsing takes either
 * case and checking accepts lower case only.
 */
#include "update/hex.h"

namespace zelto::update {
namespace {

// Minus one marks any character that is not a hex digit, and parseHex rejects the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string toLowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High nibble first: 0xA7 becomes "a7".
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

bool isLowerHex(std::string_view text) {
  for (char c : text) {
    // Upper-case letters fail here; empty text passes.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text) {
  // Empty text gives an empty vector, not nullopt.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int high = hexValue(text[2 * i]);
    int low = hexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "3F" gives 3 * 16 + 15 = 63.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

}  // namespace zelto::update
