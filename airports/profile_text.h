// A scenery.cfg read from its bytes, answering the three profile questions the way the system's
// private-profile functions do, through the INI reader with repeated sections merged (the
// section list names each once). Bytes are taken as Latin-1.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "airports/scenery_config.h"
#include "common/ini_file.h"

namespace zelto::airports {

class ProfileText final : public ProfileSource {
 public:
  explicit ProfileText(std::span<const std::uint8_t> bytes);

  std::uint32_t sectionNames(wchar_t* buffer, std::uint32_t size) override;
  int integer(const std::wstring& section, const std::wstring& key, int fallback) override;
  std::wstring text(const std::wstring& section, const std::wstring& key, const std::wstring& fallback,
                    std::uint32_t maxChars) override;

 private:
  std::optional<std::string_view> find(const std::wstring& section, const std::wstring& key) const;

  IniFile ini_;
};

}  // namespace zelto::airports
