// A reader for INI-style text files that answers as the system's private-profile reader does:
// section and key names compared without regard to (ASCII) case, the first key of a name within
// a section wins, names and values trimmed, one pair of enclosing quotes dropped from a value,
// values cut to a given length, lines starting with ';' and lines before the first section
// ignored. Sections that repeat a name are taken by an explicit policy (below). The text is
// 8-bit (the simulator writes its files in the ANSI code page); a UTF-8 byte-order mark is
// skipped and UTF-16 text is narrowed.
//
// The file is indexed once, so that many keys can be looked up cheaply.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

inline constexpr std::size_t kIniValueMaxChars = 512;

// What a later section with the name of an earlier one brings.
enum class RepeatedSections {
  FirstWins,  // nothing: only the first section of a name is read (keys read one by one)
  Merged,     // its keys, after the earlier ones' (the section list of scenery.cfg)
};

class IniFile {
 public:
  explicit IniFile(std::string text, RepeatedSections repeated = RepeatedSections::FirstWins);

  // The value of `key` in `section`, at most `maxChars` characters; nothing when absent.
  std::optional<std::string_view> value(std::string_view section, std::string_view key,
                                        std::size_t maxChars = kIniValueMaxChars) const;
  // Each section's name once, as first written, in the order of first appearance.
  std::vector<std::string_view> sectionNames() const;

 private:
  struct Entry {
    std::string_view key;
    std::string_view value;
  };
  struct Section {
    std::string_view name;
    std::vector<Entry> entries;
    bool repeat = false;  // a later section of an earlier one's name, read under FirstWins
  };
  void index();
  void addLine(std::string_view line);
  void openSection(std::string_view name);
  const Section* find(std::string_view name) const;

  // Shared, so that the index's views stay valid when the file is copied or moved.
  std::shared_ptr<const std::string> text_;
  RepeatedSections repeated_;
  std::vector<Section> sections_;
  Section* current_ = nullptr;
};

// The file's bytes as the reader takes them.
std::string iniTextOfBytes(const std::vector<unsigned char>& bytes);

}  // namespace zelto
