/*
 * Reads the scenery areas from a ProfileSource. The section names are fetched into a growing
 * buffer and split, and every "Area." section becomes a SceneryArea from its Layer, Active and
 * Local keys. The list is then stably sorted by layer. areaIsUsed and areaFolder decide which
 * areas are read and where their files lie.
 */
#include "airports/scenery_config.h"

#include <algorithm>
#include <cwctype>

namespace zelto::airports {

namespace {

constexpr std::wstring_view kAreaPrefix = L"Area.";

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           // Case is folded character by character with towlower, so only names of equal length
           // can match.
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

std::vector<std::wstring> readSectionNames(ProfileSource& profile) {
  std::vector<wchar_t> buffer(kFirstSectionNamesChars);
  std::uint32_t length = profile.sectionNames(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  // A result of size - 2 or more means the names may have been cut off, so the buffer doubles from
  // 16384 characters, up to at most 4194304, and the names are read again. At the largest size,
  // whatever came back is used.
  while (length >= buffer.size() - 2 && buffer.size() < kMaxSectionNamesChars) {
    buffer.assign(buffer.size() * 2, L'\0');
    length = profile.sectionNames(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  }
  // Keeps the split below inside the buffer even if the reported length is larger than the buffer.
  length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(buffer.size()));
  std::vector<std::wstring> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (buffer[i] != L'\0') continue;
    // Empty names, such as the one between the two closing zeros, are skipped.
    if (i > start) names.emplace_back(buffer.data() + start, i - start);
    start = i + 1;
  }
  // A last name with no zero after it, as in a cut-off list, is still taken.
  if (length > start) names.emplace_back(buffer.data() + start, length - start);
  return names;
}

}  // namespace

int areaNumber(std::wstring_view sectionName) {
  long long value = 0;
  // Digits are read starting right after the prefix length, without checking the prefix itself,
  // stopping at the first non-digit and capping at INT_MAX.
  for (std::size_t i = kAreaPrefix.size(); i < sectionName.size(); ++i) {
    const wchar_t c = sectionName[i];
    if (c < L'0' || c > L'9') break;
    value = std::min<long long>(value * 10 + (c - L'0'), 2147483647);
  }
  return static_cast<int>(value);
}

std::vector<SceneryArea> readSceneryAreas(ProfileSource& profile) {
  std::vector<SceneryArea> areas;
  for (const std::wstring& section : readSectionNames(profile)) {
    if (section.size() < kAreaPrefix.size() ||
        !equalNoCase(std::wstring_view(section).substr(0, kAreaPrefix.size()), kAreaPrefix))
      continue;
    SceneryArea area;
    area.number = areaNumber(section);
    // The area number is the default layer, so areas with no Layer key sort by their number.
    area.layer = profile.integer(section, L"Layer", area.number);
    // Only the value FALSE, in any case, deactivates an area; a missing key reads as empty and
    // leaves the area active.
    area.active = !equalNoCase(profile.text(section, L"Active", L"", kProfileTextChars), L"FALSE");
    area.localPath = profile.text(section, L"Local", L"", kProfileTextChars);
    areas.push_back(std::move(area));
  }
  std::stable_sort(areas.begin(), areas.end(),
                   [](const SceneryArea& a, const SceneryArea& b) { return a.layer < b.layer; });
  return areas;
}

bool areaIsUsed(const SceneryArea& area) { return area.active && !area.localPath.empty(); }

std::wstring areaFolder(const std::wstring& simulatorFolder, const std::wstring& localPath) {
  const bool absolute = localPath.size() >= 2 &&
                        (localPath[1] == L':' || (localPath[0] == L'\\' && localPath[1] == L'\\'));
  if (absolute) return localPath;
  std::wstring folder = simulatorFolder;
  // An empty simulator folder yields localPath unchanged, and a folder already ending in a
  // backslash gets no second one.
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder + localPath;
}

}  // namespace zelto::airports
