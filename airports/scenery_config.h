// The scenery areas listed in scenery.cfg, in the order the simulator layers them.
//
// Each section "Area.<n>" (prefix compared without regard to case) is one area: its layer (key
// "Layer", defaulting to n), whether it is active (key "Active" is not "FALSE" in any case) and its
// folder (key "Local"). Areas are sorted by layer, lowest first, equal layers keeping file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelto::airports {

// The three profile functions the areas are read through (the system's private-profile functions
// on Windows, a text reader with the same results natively).
class ProfileSource {
 public:
  virtual ~ProfileSource() = default;
  // Fills `buffer` (`size` characters) with the section names, each ending in a zero, the list
  // ending in another; returns the characters written without the final zero, which is size - 2
  // when the names did not fit.
  virtual std::uint32_t sectionNames(wchar_t* buffer, std::uint32_t size) = 0;
  // The key's value as a decimal integer (leading sign and digits), `fallback` when the key is
  // missing or empty.
  virtual int integer(const std::wstring& section, const std::wstring& key, int fallback) = 0;
  // The key's value, at most `maxChars` - 1 characters, `fallback` when the key is missing.
  virtual std::wstring text(const std::wstring& section, const std::wstring& key,
                            const std::wstring& fallback, std::uint32_t maxChars) = 0;
};

struct SceneryArea {
  int number = 0;  // from the section name
  int layer = 0;
  bool active = false;
  std::wstring localPath;
};

inline constexpr std::uint32_t kFirstSectionNamesChars = 16384;
inline constexpr std::uint32_t kMaxSectionNamesChars = 4194304;
inline constexpr std::uint32_t kProfileTextChars = 1024;

// Every area of the profile, sorted by layer (stable).
std::vector<SceneryArea> readSceneryAreas(ProfileSource& profile);

// The area's number from its section name ("Area.012" gives 12; 0 when no digits follow).
int areaNumber(std::wstring_view sectionName);

// True when an area is read: active and with a folder.
bool areaIsUsed(const SceneryArea& area);

// The area's folder: `localPath` itself when absolute ("X:..." or "\\..."), else below
// `simulatorFolder`, joined with a backslash.
std::wstring areaFolder(const std::wstring& simulatorFolder, const std::wstring& localPath);

}  // namespace zelto::airports
