/*
 * Parses the update description text into an UpdateDescription. The text must begin with the fixed
 * first line and end with a line feed; every later line is split at single spaces and must be
 * either one version line or a five-field file line. File lines are checked for key, size, digest
 * and path, then stored by their index in the known kinds table; keys not in that table are
 * checked and then skipped. Errors carry the line number, or none when they concern the whole
 * text.
 */
#include "update/manifest.h"

#include <vector>

#include "update/hex.h"

namespace zelto::update {
namespace {

// A kind's index in this table is its slot in description_.files; index 0 must be present for a
// parse to succeed.
constexpr std::array<FileKindInfo, kFileKinds> kKinds{{
    {"zelto", L"Zelto.exe", false, true},
    {"module", L"ZeltoFS9.dll", true, true},
    {"updater", L"Updater.exe", false, true},
    {"changelog", L"changelog.txt", false, false},
    {"manual_en", L"manual_en.pdf", false, false},
}};

constexpr std::string_view kFirstLine = "ZELTO-UPDATE 1";

// Letters, digits, dot, hyphen and underscore only; the slash is handled by isValidUpdatePath.
bool isPathChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

bool isKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

std::optional<std::size_t> knownKind(std::string_view key) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (key == kKinds[i].key) return i;
  }
  return std::nullopt;
}

// Splits at single spaces; an empty field (two spaces, a leading or trailing one) fails.
std::optional<std::vector<std::string_view>> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t space = line.find(' ');
    std::string_view field = line.substr(0, space);
    if (field.empty()) return std::nullopt;
    fields.push_back(field);
    if (space == std::string_view::npos) return fields;
    line.remove_prefix(space + 1);
  }
}

std::optional<std::uint32_t> parseSize(std::string_view digits) {
  // Eight digits at most keep the value below 100000000, so it cannot overflow 32 bits; zero and
  // sizes above kFileMaxBytes fail afterwards.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value < 1 || value > kFileMaxBytes) return std::nullopt;
  return value;
}

struct FileLine {
  std::string_view key;
  UpdateFileEntry entry;
};

std::optional<FileLine> parseFileLine(const std::vector<std::string_view>& fields,
                                      std::string& error) {
  std::string_view key = fields[1];
  // One to 16 characters of lower-case letters, digits and underscore.
  bool keyOk = !key.empty() && key.size() <= 16;
  for (char c : key) keyOk = keyOk && isKeyChar(c);
  if (!keyOk) return error = "bad file key", std::nullopt;
  auto size = parseSize(fields[2]);
  if (!size) return error = "bad file size", std::nullopt;
  // Exactly 64 hex digits of either case give the 32 digest bytes.
  auto digest = fields[3].size() == 64 ? parseHex(fields[3]) : std::nullopt;
  if (!digest) return error = "bad file digest", std::nullopt;
  if (!isValidUpdatePath(fields[4])) return error = "bad file path", std::nullopt;
  FileLine line{key, {}};
  line.entry.size = *size;
  std::copy(digest->begin(), digest->end(), line.entry.sha256.begin());
  line.entry.path = std::string(fields[4]);
  return line;
}

class ManifestReader {
 public:
  ManifestParse read(std::string_view text) {
    if (text.empty() || text.size() > kManifestMaxBytes) return fail(0, "bad length");
    // With the final line feed, every find below succeeds, so removing end + 1 characters never
    // runs past the text.
    if (text.back() != '\n') return fail(0, "no line feed at the end");
    std::size_t number = 0;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end + 1);
      // A CRLF line ending is accepted by dropping the carriage return.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++number;
      // The first line must match exactly; every later line goes to readLine.
      if (number == 1 ? line != kFirstLine : !readLine(line)) {
        return fail(number, number == 1 ? "not an update description" : error_);
      }
    }
    if (!haveVersion_) return fail(0, "no version line");
    if (!description_.files[0]) return fail(0, "no \"zelto\" file");
    return {description_, {}};
  }

 private:
  bool readLine(std::string_view line) {
    auto fields = splitFields(line);
    if (!fields) return error_ = "empty field", false;
    const std::string_view head = (*fields)[0];
    // A second version line is not matched here and fails as an unknown line.
    if (head == "version" && fields->size() == 2 && !haveVersion_) {
      auto version = parseVersion((*fields)[1]);
      if (!version) return error_ = "bad version", false;
      description_.version = *version;
      haveVersion_ = true;
      return true;
    }
    if (head == "file" && fields->size() == 5) return readFileLine(*fields);
    return error_ = "unknown line", false;
  }

  bool readFileLine(const std::vector<std::string_view>& fields) {
    auto line = parseFileLine(fields, error_);
    if (!line) return false;
    auto kind = knownKind(line->key);
    // Only well-formed lines reach this point, so an unknown key is skipped without weakening the
    // checks.
    if (!kind) return true;  // a key of a later release: skipped
    if (description_.files[*kind]) return error_ = "file key listed twice", false;
    line->entry.kind = *kind;
    description_.files[*kind] = line->entry;
    return true;
  }

  static ManifestParse fail(std::size_t line, const std::string& why) {
    return {std::nullopt, line == 0 ? why : "line " + std::to_string(line) + ": " + why};
  }

  UpdateDescription description_;
  bool haveVersion_ = false;
  std::string error_;
};

}  // namespace

// at() throws std::out_of_range for an index of kFileKinds or more.
const FileKindInfo& fileKind(std::size_t kind) { return kKinds.at(kind); }

// Each slash-separated segment must be non-empty, not "." or "..", and use only path characters; a
// leading, trailing or doubled slash fails.
bool isValidUpdatePath(std::string_view path) {
  if (path.empty() || path.size() > kPathMaxChars) return false;
  for (;;) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      if (!isPathChar(c)) return false;
    }
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

// The bytes are read as characters as they are, with no encoding check beyond the line rules.
ManifestParse parseManifest(std::span<const std::uint8_t> text) {
  return ManifestReader().read(
      std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace zelto::update
