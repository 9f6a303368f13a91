// A scenery.cfg read from its bytes, answering the three profile questions the way the system's
// private-profile functions do: section and key names without regard to case, the first of
// repeated keys wins, whitespace around names and values trimmed, one pair of enclosing quotes
// dropped from a value, lines starting with ';' ignored. Bytes are taken as Latin-1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "airports/scenery_config.h"

namespace zelto::airports {

class ProfileText final : public ProfileSource {
 public:
  explicit ProfileText(std::span<const std::uint8_t> bytes);

  std::uint32_t sectionNames(wchar_t* buffer, std::uint32_t size) override;
  int integer(const std::wstring& section, const std::wstring& key, int fallback) override;
  std::wstring text(const std::wstring& section, const std::wstring& key, const std::wstring& fallback,
                    std::uint32_t maxChars) override;

 private:
  struct Entry {
    std::wstring key;
    std::wstring value;
  };
  struct Section {
    std::wstring name;
    std::wstring lowerName;
    std::vector<Entry> entries;
  };
  const std::wstring* find(const std::wstring& section, const std::wstring& key) const;

  std::vector<Section> sections_;
};

}  // namespace zelto::airports
