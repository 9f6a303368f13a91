/*
 * Turns a file's raw bytes into 8-bit text and indexes that text once into sections of key and
 * value views that point into the shared string. The constructor runs index(), which cuts the text
 * into lines and hands each to addLine. A '[' line goes to openSection, which points current_ at
 * the section that the following key lines join. Other lines holding '=' append an entry there.
 * Lookups through find() and value() then only compare names without regard to case, passing over
 * sections marked as repeats.
 */
#include "common/ini_file.h"

#include <algorithm>

namespace zelto {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// A value wrapped in a matching pair of quotes loses them.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace

std::string iniTextOfBytes(const std::vector<unsigned char>& bytes) {
  // Only an FF FE mark selects UTF-16LE; without it the bytes are copied as they stand, less a
  // UTF-8 mark.
  const bool utf16le = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  if (!utf16le) {
    const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    return std::string(bytes.begin() + (bom ? 3 : 0), bytes.end());
  }
  // Every key and value read here is ASCII: characters beyond 8 bits only need to stay non-ASCII.
  std::string text;
  text.reserve(bytes.size() / 2);
  // Starts past the mark and drops a trailing odd byte. A unit below 0x100 becomes that char and
  // any other becomes '?', so both halves of a surrogate pair give '?'.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = bytes[i] | (bytes[i + 1] << 8);
    text += unit < 0x100 ? static_cast<char>(unit) : '?';
  }
  return text;
}

IniFile::IniFile(std::string text, RepeatedSections repeated)
    : text_(std::make_shared<const std::string>(std::move(text))), repeated_(repeated) {
  index();
}

void IniFile::index() {
  std::string_view rest(*text_);
  while (!rest.empty()) {
    // A "\r\n" pair leaves an empty line between its two characters, which addLine skips.
    const std::size_t end = rest.find_first_of("\r\n");
    addLine(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // Only addLine reads current_, so it is cleared once indexing ends.
  current_ = nullptr;
}

void IniFile::addLine(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    const std::size_t close = line.rfind(']');
    // The name runs to the last ']', so "[a]b]" names "a]b"; with no ']' the name is the rest of
    // the line.
    openSection(trim(close == std::string_view::npos || close == 0 ? line.substr(1) : line.substr(1, close - 1)));
    return;
  }
  if (current_ == nullptr) return;  // lines before the first section belong to none
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  // The split is at the first '=', so a value may itself hold '='. A line "=x" stores an empty
  // key.
  current_->entries.push_back({trim(line.substr(0, equals)), unquote(trim(line.substr(equals + 1)))});
}

void IniFile::openSection(std::string_view name) {
  const auto earlier = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const Section& s) { return !s.repeat && sameName(s.name, name); });
  if (earlier == sections_.end()) {
    current_ = &sections_.emplace_back(Section{name, {}, false});
  } else if (repeated_ == RepeatedSections::Merged) {
    current_ = &*earlier;
  } else {
    // Under FirstWins a repeat still gets its own section so that its lines have somewhere to go,
    // but find() never returns it.
    current_ = &sections_.emplace_back(Section{name, {}, true});
  }
}

const IniFile::Section* IniFile::find(std::string_view name) const {
  const auto s = std::find_if(sections_.begin(), sections_.end(),
                              [&](const Section& x) { return !x.repeat && sameName(x.name, name); });
  return s == sections_.end() ? nullptr : &*s;
}

std::optional<std::string_view> IniFile::value(std::string_view section, std::string_view key,
                                               std::size_t maxChars) const {
  const Section* s = find(section);
  if (s == nullptr) return std::nullopt;
  for (const Entry& e : s->entries) {
    // The first matching key wins, and under Merged the earlier section's entries come first. A
    // maxChars of 0 gives an empty value.
    if (sameName(e.key, key)) return e.value.substr(0, maxChars);
  }
  return std::nullopt;
}

std::vector<std::string_view> IniFile::sectionNames() const {
  std::vector<std::string_view> names;
  for (const Section& s : sections_) {
    if (!s.repeat) names.push_back(s.name);
  }
  return names;
}

}  // namespace zelto
