// A reader for INI-style text files that answers as the system's private-profile reader does
// for the keys Zelto reads: section and key names compared without regard to (ASCII) case, the
// first section of a name and the first key of a name within it win, values trimmed and cut to
// a given length. The text is 8-bit (the simulator writes its files in the ANSI code page); a
// UTF-8 byte-order mark is skipped and UTF-16 text is narrowed.
//
// The file is indexed once, so that many keys can be looked up cheaply.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

inline constexpr std::size_t kIniValueMaxChars = 512;

class IniFile {
 public:
  explicit IniFile(std::string text);

  // The value of `key` in `section`, at most `maxChars` characters; nothing when absent.
  std::optional<std::string_view> value(std::string_view section, std::string_view key,
                                        std::size_t maxChars = kIniValueMaxChars) const;

 private:
  struct Entry {
    std::string_view key;
    std::string_view value;
  };
  struct Section {
    std::string_view name;
    std::vector<Entry> entries;
  };
  void index();
  void addLine(std::string_view line);

  std::string text_;
  std::vector<Section> sections_;
};

// The file's bytes as the reader takes them.
std::string iniTextOfBytes(const std::vector<unsigned char>& bytes);

}  // namespace zelto
