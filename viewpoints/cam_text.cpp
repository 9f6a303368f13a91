/*
 * Parses the older text .cam format and the older parameters file. readSections checks the header
 * line, decodes each later line as UTF-8, skips blank lines and # comments, and groups tab-split
 * lines under [name] headings. decodeTextCamFile turns Interior, Exterior and Static sections into
 * viewpoint lists through CamRecord and viewpointOfRecord, and turns "Kind Group" sections into
 * camera settings. decodeParametersFile starts from the default settings, applies every Parameters
 * section to all kinds and then each kind's own section, so values set for a single kind win.
 */
#include "viewpoints/cam_text.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal_number.h"
#include "common/utf8.h"
#include "viewpoints/cam_record.h"

namespace zelto {
namespace {

constexpr std::string_view kHeader = "ZELTO CAM ";
constexpr std::uint32_t kOldestTextVersion = 1, kNewestTextVersion = 4;
constexpr double kParametersMousePanScale = 300.0;  // old files kept one pan speed for both

using Fields = std::vector<std::wstring>;

// A [name] heading and its lines in file order. Sections with the same name stay separate entries.
struct Section {
  std::wstring name;
  std::vector<Fields> lines;
};

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view trim(std::wstring_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case folding for ASCII letters only, so "interior" matches "Interior" but letters outside A to Z
// must match exactly.
wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool sameWord(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The header "ZELTO CAM n", n in 1..4, filling the whole line.
bool validHeader(std::string_view line) {
  if (line.substr(0, kHeader.size()) != kHeader) return false;
  const std::string_view digits = line.substr(kHeader.size());
  std::uint32_t version = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  // The whole rest of the line must be digits. "ZELTO CAM 04" passes as version 4, while "ZELTO
  // CAM 4 " with a trailing space, or an empty version, fails.
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size() && !digits.empty() &&
         digits.front() != '+' && version >= kOldestTextVersion && version <= kNewestTextVersion;
}

// The sections of a text file, each line split at tabs; nothing when the file is not one.
std::optional<std::vector<Section>> readSections(std::span<const std::uint8_t> bytes) {
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  bool headerSeen = false;
  std::vector<Section> sections;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Lines end at a newline, and a final line without one is still read. A trailing carriage
    // return is dropped next, so CRLF files parse the same way.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines may come before the header, but the first non-blank line must be a valid header
    // or the whole input is refused. The header is checked as raw bytes, before any UTF-8
    // decoding.
    if (!headerSeen) {
      if (line.empty()) continue;
      if (!validHeader(line)) return std::nullopt;
      headerSeen = true;
      continue;
    }
    std::optional<std::wstring> decoded = fromUtf8(line);
    // A single line that cannot be decoded rejects the whole input.
    if (!decoded) return std::nullopt;
    const std::wstring_view text = trim(*decoded);
    if (text.empty() || text.front() == L'#') continue;
    // A heading's name is trimmed inside the brackets, so "[ Static ]" names "Static".
    if (text.front() == L'[' && text.back() == L']' && text.size() >= 2) {
      sections.push_back({std::wstring(trim(text.substr(1, text.size() - 2))), {}});
      continue;
    }
    // A data line before any heading means the input is not a text .cam.
    if (sections.empty()) return std::nullopt;
    Fields fields;
    std::wstring_view all = text;
    // Splits at every tab and keeps empty fields, so "a", two tabs and "b" give three fields. A
    // line with no tab is a single field.
    for (;;) {
      const std::size_t tab = all.find(L'\t');
      fields.emplace_back(all.substr(0, tab));
      if (tab == std::wstring_view::npos) break;
      all.remove_prefix(tab + 1);
    }
    sections.back().lines.push_back(std::move(fields));
  }
  if (!headerSeen) return std::nullopt;
  return sections;
}

// A decimal number followed by nothing but spaces or tabs.
std::optional<double> number(std::wstring_view field) {
  // Any non-ASCII character fails at once. Only spaces or tabs may follow the parsed prefix: "12.5
  // " gives 12.5, but "12.5m" gives nothing.
  std::string ascii;
  for (wchar_t c : field) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  double value = 0;
  const std::size_t used = parseDecimalPrefix(ascii, value);
  if (used == 0) return std::nullopt;
  for (std::size_t i = used; i < ascii.size(); ++i) {
    if (ascii[i] != ' ' && ascii[i] != '\t') return std::nullopt;
  }
  return value;
}

// Comma-separated 16-bit decimal values, exactly `count` of them.
template <std::size_t N>
std::optional<std::array<std::uint16_t, N>> unsignedList(std::wstring_view field) {
  // Digits are added only while the value is at most 0xFFFF, and a value pushed past that is
  // rejected, so "65535" passes and "65536" fails. Commas allow no blanks around them, and the
  // field must end right after the N-th value.
  std::array<std::uint16_t, N> out{};
  std::size_t i = 0;
  for (std::size_t k = 0; k < N; ++k) {
    if (k > 0 && (i >= field.size() || field[i++] != L',')) return std::nullopt;
    std::uint32_t v = 0;
    const std::size_t start = i;
    while (i < field.size() && field[i] >= L'0' && field[i] <= L'9' && v <= 0xFFFF) v = v * 10 + (field[i++] - L'0');
    if (i == start || v > 0xFFFF) return std::nullopt;
    out[k] = static_cast<std::uint16_t>(v);
  }
  if (i != field.size()) return std::nullopt;
  return out;
}

// A binding is set only when its whole field parses. A blank or malformed field leaves that
// binding off, because CamRecord starts with both flags false.
void readBindings(const Fields& f, CamRecord& rec) {
  if (const auto key = unsignedList<2>(trim(f[10]))) {
    rec.hasKey = true;
    rec.key = {(*key)[0], (*key)[1]};
  }
  if (const auto b = unsignedList<5>(trim(f[11]))) {
    rec.hasButton = true;
    rec.button = {(*b)[0], (*b)[1], (*b)[2], (*b)[3], (*b)[4]};
  }
}

void readViewpointLine(ViewKind kind, const Fields& f, ViewpointList& list) {
  // The accepted field counts are these layouts: 7 is the name plus six numbers, 9 adds the
  // transition label and duration, 10 adds bank, and 12 adds the key and button bindings. A line
  // with any other count is dropped.
  if (f.size() != 7 && f.size() != 9 && f.size() != 10 && f.size() != 12) return;
  CamRecord rec;
  rec.name = std::wstring(f[0]);
  double values[6];
  // If any of the first six numbers fails, the line is dropped. The optional fields after them
  // fall back to defaults instead.
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> v = number(f[1 + i]);
    if (!v) return;
    values[i] = *v;
  }
  rec.position[0] = values[0], rec.position[1] = values[1], rec.position[2] = values[2];
  rec.anglesDeg[0] = values[3], rec.anglesDeg[1] = values[4];
  // The sixth number is the zoom. Bank comes only from the tenth field and stays 0 otherwise.
  rec.zoom = values[5];
  if (f.size() >= 9) {
    // An unrecognised label keeps the default curve and easing.
    if (const std::optional<camera::Transition> t = camera::parseTransitionLabel(trim(f[7]))) {
      rec.curve = static_cast<std::uint32_t>(t->curve);
      rec.easing = static_cast<std::uint32_t>(t->easing);
    }
    rec.transitionMs = number(f[8]).value_or(kDefaultTransitionMs);
  }
  if (f.size() >= 10) rec.anglesDeg[2] = number(f[9]).value_or(0);
  if (f.size() == 12) readBindings(f, rec);
  if (std::optional<Viewpoint> v = viewpointOfRecord(kind, rec)) list.viewpoints.push_back(std::move(*v));
}

std::optional<ViewKind> kindNamed(std::wstring_view name) {
  for (ViewKind k : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    static constexpr std::wstring_view kNames[] = {L"Interior", L"Exterior", L"Static"};
    // kNames is indexed by viewKindIndex, so its order must follow that mapping.
    if (sameWord(name, kNames[viewKindIndex(k)])) return k;
  }
  return std::nullopt;
}

std::optional<InputGroup> groupNamed(std::wstring_view name) {
  // Indexed by the InputGroup value, so this order must follow that enum.
  static constexpr std::wstring_view kNames[] = {L"Keyboard", L"Controller", L"Mouse"};
  for (int g = 0; g < kInputGroupCount; ++g) {
    if (sameWord(name, kNames[g])) return static_cast<InputGroup>(g);
  }
  return std::nullopt;
}

std::optional<CameraParameter> parameterNamed(std::wstring_view name) {
  static constexpr std::wstring_view kNames[] = {L"TranslationSpeed",  L"PanSpeed",  L"ZoomSpeed",
                                                 L"TranslationWeight", L"PanWeight", L"ZoomWeight"};
  for (int p = 0; p < kCameraParameterCount; ++p) {
    // The parameter name is trimmed before matching, unlike kind and group names.
    if (sameWord(trim(name), kNames[p])) return static_cast<CameraParameter>(p);
  }
  return std::nullopt;
}

// "Interior Keyboard" and the like.
bool readSettingsSection(const Section& s, CameraSettings& settings) {
  // The heading splits at its first space only. "Interior Keyboard" gives Interior and Keyboard,
  // while two spaces leave " Keyboard", which matches no group and means the section is not a
  // settings section.
  const std::size_t space = s.name.find(L' ');
  if (space == std::wstring::npos) return false;
  const std::optional<ViewKind> kind = kindNamed(std::wstring_view(s.name).substr(0, space));
  const std::optional<InputGroup> group = groupNamed(std::wstring_view(s.name).substr(space + 1));
  if (!kind || !group) return false;
  for (const Fields& f : s.lines) {
    if (f.size() != 2) continue;
    const std::optional<CameraParameter> parameter = parameterNamed(f[0]);
    const std::optional<double> value = number(f[1]);
    // A line that is not exactly two fields, or that names an unknown or unstored parameter, is
    // skipped without failing the section. A matched heading still marks the settings present.
    if (!parameter || !value || !isStoredCameraParameter(*group, *parameter)) continue;
    setCameraParameter(settings, *kind, *group, *parameter, *value);
  }
  return true;
}

// Old files held one value per parameter, and it goes to the keyboard group. Pan speed and pan
// weight also go to the mouse group, and keyboard pan speed is then overwritten with the value
// times kParametersMousePanScale: for example, 0.5 becomes 150 for keyboard and stays 0.5 for
// mouse.
void applyOldParameter(CameraSettings& settings, ViewKind kind, CameraParameter parameter, double value) {
  setCameraParameter(settings, kind, InputGroup::Keyboard, parameter, value);
  if (parameter == CameraParameter::PanSpeed) {
    setCameraParameter(settings, kind, InputGroup::Mouse, parameter, value);
    setCameraParameter(settings, kind, InputGroup::Keyboard, parameter, value * kParametersMousePanScale);
  } else if (parameter == CameraParameter::PanWeight) {
    setCameraParameter(settings, kind, InputGroup::Mouse, parameter, value);
  }
}

void applyParametersSection(const Section& s, std::span<const ViewKind> kinds, CameraSettings& settings) {
  for (const Fields& f : s.lines) {
    if (f.size() != 2) continue;
    const std::optional<CameraParameter> parameter = parameterNamed(f[0]);
    const std::optional<double> value = number(f[1]);
    if (!parameter || !value) continue;
    for (ViewKind kind : kinds) applyOldParameter(settings, kind, *parameter, *value);
  }
}

}  // namespace

std::optional<ViewpointFile> decodeTextCamFile(std::span<const std::uint8_t> bytes) {
  const std::optional<std::vector<Section>> sections = readSections(bytes);
  if (!sections) return std::nullopt;
  ViewpointFile file;
  for (const Section& s : *sections) {
    // A section named for a view kind marks its list present even if none of its lines survives,
    // and a second section of the same kind appends to the same list. Other sections that are not
    // settings headings are ignored.
    if (const std::optional<ViewKind> kind = kindNamed(s.name)) {
      ViewpointList& list = file.list(*kind);
      list.present = true;
      for (const Fields& f : s.lines) readViewpointLine(*kind, f, list);
    } else if (readSettingsSection(s, file.settings)) {
      file.settingsPresent = true;
    }
  }
  // The text format never sets levelsPresent; decodeCamFile gives these viewpoints their kind's
  // default levels afterwards.
  return file;
}

std::optional<CameraSettings> decodeParametersFile(std::span<const std::uint8_t> bytes) {
  const std::optional<std::vector<Section>> sections = readSections(bytes);
  if (!sections) return std::nullopt;
  CameraSettings settings = defaultCameraSettings();
  constexpr ViewKind kAll[] = {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static};
  for (const Section& s : *sections) {
    // All Parameters sections are applied before any kind section, so a kind's own values override
    // them whatever the order in the file.
    if (sameWord(s.name, L"Parameters")) applyParametersSection(s, kAll, settings);
  }
  for (const Section& s : *sections) {
    // {&*kind, 1} is a one-element span over the optional's value, so this section applies to its
    // own kind only.
    if (const std::optional<ViewKind> kind = kindNamed(s.name)) applyParametersSection(s, {&*kind, 1}, settings);
  }
  return settings;
}

}  // namespace zelto
