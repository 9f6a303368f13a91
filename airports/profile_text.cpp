/*
 * Answers the ProfileSource queries from an in-memory INI reading of scenery.cfg's bytes. Wide
 * names asked for are narrowed to match the byte text, and values found are widened back one byte
 * to one character.
 */
#include "airports/profile_text.h"

#include <algorithm>

namespace zelto::airports {

namespace {

// The names asked for are ASCII; anything wider cannot match a byte of the file.
std::string narrow(const std::wstring& text) {
  std::string result;
  result.reserve(text.size());
  // Characters from 0x80 up become 0x7f, so they never turn into another ASCII letter.
  for (wchar_t c : text) result += c < 0x80 ? static_cast<char>(c) : '\x7f';
  return result;
}

std::wstring widen(std::string_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (char c : text) result += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return result;
}

}  // namespace

ProfileText::ProfileText(std::span<const std::uint8_t> bytes)
    : ini_(iniTextOfBytes(std::vector<unsigned char>(bytes.begin(), bytes.end())), RepeatedSections::Merged) {}

std::uint32_t ProfileText::sectionNames(wchar_t* buffer, std::uint32_t size) {
  if (size < 2) return 0;
  std::uint32_t used = 0;
  for (const std::string_view narrowName : ini_.sectionNames()) {
    const std::wstring name = widen(narrowName);
    // The last two characters are kept for the closing zeros. With size 10 and the names "ab" and
    // "cdefg", "ab" takes positions 0 to 2. Then 3 + 5 + 1 = 9 exceeds 8, so "cdefg" is copied
    // into positions 3 to 7, positions 8 and 9 are zeroed, and 8 is returned.
    if (used + name.size() + 1 > size - 2) {
      // As the system does: what fits, cut off, and a double zero at the end of the buffer.
      const std::size_t fits = size - 2 - used;
      std::copy_n(name.begin(), std::min(fits, name.size()), buffer + used);
      buffer[size - 2] = L'\0';
      buffer[size - 1] = L'\0';
      return size - 2;
    }
    std::copy(name.begin(), name.end(), buffer + used);
    used += static_cast<std::uint32_t>(name.size());
    buffer[used++] = L'\0';
  }
  // The list's closing zero is not counted. Each name is only added when it leaves used at most
  // size - 2, so this write stays inside the buffer.
  buffer[used] = L'\0';
  return used;
}

std::optional<std::string_view> ProfileText::find(const std::wstring& section, const std::wstring& key) const {
  return ini_.value(narrow(section), narrow(key), std::string_view::npos);
}

int ProfileText::integer(const std::wstring& section, const std::wstring& key, int fallback) {
  const std::optional<std::string_view> value = find(section, key);
  // A value that is present but empty counts as missing.
  if (!value || value->empty()) return fallback;
  std::size_t i = 0;
  const bool negative = (*value)[0] == '-';
  // A lone sign with no digits gives 0.
  if ((*value)[0] == '-' || (*value)[0] == '+') i = 1;
  long long number = 0;
  for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
    number = std::min<long long>(number * 10 + ((*value)[i] - '0'), 2147483648LL);
  return static_cast<int>(negative ? -number : std::min<long long>(number, 2147483647));
}

std::wstring ProfileText::text(const std::wstring& section, const std::wstring& key,
                               const std::wstring& fallback, std::uint32_t maxChars) {
  const std::optional<std::string_view> value = find(section, key);
  std::wstring result = value ? widen(*value) : fallback;
  // A zero limit returns empty even when a fallback is given. Otherwise at most maxChars - 1
  // characters are kept.
  if (maxChars == 0) return {};
  if (result.size() > maxChars - 1) result.resize(maxChars - 1);
  return result;
}

}  // namespace zelto::airports
