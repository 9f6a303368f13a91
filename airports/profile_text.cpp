#include "airports/profile_text.h"

#include <algorithm>
#include <cwctype>

namespace zelto::airports {

namespace {

std::wstring lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::wstring trim(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r") - first + 1);
}

std::wstring dropQuotes(const std::wstring& value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::vector<std::wstring> lines(std::span<const std::uint8_t> bytes) {
  std::vector<std::wstring> result(1);
  for (std::uint8_t byte : bytes) {
    if (byte == '\n') result.emplace_back();
    else result.back() += static_cast<wchar_t>(byte);
  }
  return result;
}

}  // namespace

ProfileText::ProfileText(std::span<const std::uint8_t> bytes) {
  Section* current = nullptr;
  for (const std::wstring& raw : lines(bytes)) {
    const std::wstring line = trim(raw);
    if (line.empty() || line.front() == L';') continue;
    if (line.front() == L'[') {
      const auto close = line.find(L']');
      const std::wstring name = trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
      const std::wstring lowerName = lower(name);
      const auto same = std::find_if(sections_.begin(), sections_.end(),
                                     [&](const Section& s) { return s.lowerName == lowerName; });
      current = same != sections_.end() ? &*same : &sections_.emplace_back(Section{name, lowerName, {}});
      continue;
    }
    const auto equals = line.find(L'=');
    if (!current || equals == std::wstring::npos) continue;
    current->entries.push_back({lower(trim(line.substr(0, equals))), trim(line.substr(equals + 1))});
  }
}

std::uint32_t ProfileText::sectionNames(wchar_t* buffer, std::uint32_t size) {
  if (size < 2) return 0;
  std::uint32_t used = 0;
  for (const Section& section : sections_) {
    if (used + section.name.size() + 1 > size - 2) {
      // As the system does: what fits, cut off, and a double zero at the end of the buffer.
      const std::size_t fits = size - 2 - used;
      std::copy_n(section.name.begin(), std::min(fits, section.name.size()), buffer + used);
      buffer[size - 2] = L'\0';
      buffer[size - 1] = L'\0';
      return size - 2;
    }
    std::copy(section.name.begin(), section.name.end(), buffer + used);
    used += static_cast<std::uint32_t>(section.name.size());
    buffer[used++] = L'\0';
  }
  buffer[used] = L'\0';
  return used;
}

const std::wstring* ProfileText::find(const std::wstring& section, const std::wstring& key) const {
  const std::wstring wantedSection = lower(section);
  const std::wstring wantedKey = lower(key);
  for (const Section& s : sections_) {
    if (s.lowerName != wantedSection) continue;
    for (const Entry& entry : s.entries)
      if (entry.key == wantedKey) return &entry.value;
  }
  return nullptr;
}

int ProfileText::integer(const std::wstring& section, const std::wstring& key, int fallback) {
  const std::wstring* value = find(section, key);
  if (!value || value->empty()) return fallback;
  std::size_t i = 0;
  const bool negative = (*value)[0] == L'-';
  if ((*value)[0] == L'-' || (*value)[0] == L'+') i = 1;
  long long number = 0;
  for (; i < value->size() && (*value)[i] >= L'0' && (*value)[i] <= L'9'; ++i)
    number = std::min<long long>(number * 10 + ((*value)[i] - L'0'), 2147483648LL);
  return static_cast<int>(negative ? -number : std::min<long long>(number, 2147483647));
}

std::wstring ProfileText::text(const std::wstring& section, const std::wstring& key,
                               const std::wstring& fallback, std::uint32_t maxChars) {
  const std::wstring* value = find(section, key);
  std::wstring result = value ? dropQuotes(*value) : fallback;
  if (maxChars == 0) return {};
  if (result.size() > maxChars - 1) result.resize(maxChars - 1);
  return result;
}

}  // namespace zelto::airports
