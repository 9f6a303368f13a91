// scenery.cfg: the profile reader, the areas in layer order, and their folders.
#include <gtest/gtest.h>

#include <string>

#include "airports/profile_text.h"
#include "airports/scenery_config.h"

namespace zelto::airports {
namespace {

// Views the text's bytes as the span ProfileText is built from.
ProfileText profileOf(const std::string& text) {
  return ProfileText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Renders each area as number:layer, then + if active or - if not, then its Local path, so a whole
// sorted list compares as one string.
std::wstring describe(const std::vector<SceneryArea>& areas) {
  std::wstring out;
  for (const SceneryArea& a : areas)
    out += std::to_wstring(a.number) + L":" + std::to_wstring(a.layer) + (a.active ? L"+" : L"-") + a.localPath + L";";
  return out;
}

TEST(SceneryAreas, SortedByLayerKeepingFileOrder) {
  ProfileText profile = profileOf(
      "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
      "[Area.001]\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n"
      "[Area.005]\r\nLocal = Addon Scenery \r\nLayer=9\r\nActive=FALSE\r\n"
      "[area.004]\nLocal=\"Scenery\\Eure\"\nLayer=3\n"             // any case; quotes dropped
      "[AREA.003]\nLocal=Scenery\\Namc\nLayer=3\nActive=false\n"  // same layer: file order
      "[Area.007]\nLocal=D:\\Extra\nactive=yes\n"                  // layer defaults to 7
      "[Area.x]\nLocal=Other\nLayer=2\n"                           // number 0
      "[Area.2b]\nLocal=\n"                                        // number 2, no folder
      "; [Area.009] a comment\n"
      "[Areas.010]\nLocal=NotAnArea\n"
      "[Area.006]\nLayer=-4\nLocal=Low\nLocal=Second value ignored\n");
  // Area.006 at layer -4 comes first. Layer 2 holds Area.x (number 0) then Area.2b (number 2), and
  // layer 3 holds area.004 then AREA.003, each pair in file order. Area.2b stays listed with an
  // empty path, the padded " Addon Scenery " is trimmed, [Areas.010] and the commented line give
  // no area, and Area.006 keeps its first Local.
  EXPECT_EQ(describe(readSceneryAreas(profile)),
            L"6:-4+Low;1:1+Scenery\\World;0:2+Other;2:2+;4:3+Scenery\\Eure;3:3-Scenery\\Namc;7:7+D:\\Extra;"
            L"5:9-Addon Scenery;");
}

TEST(SceneryAreas, UseAndFolders) {
  // An area is used only when it is active and its Local path is non-empty.
  EXPECT_TRUE(areaIsUsed({1, 1, true, L"Scenery\\World"}));
  EXPECT_FALSE(areaIsUsed({1, 1, false, L"Scenery\\World"}));
  EXPECT_FALSE(areaIsUsed({1, 1, true, L""}));
  const struct {
    const wchar_t* local;
    const wchar_t* folder;
  } cases[] = {{L"Scenery\\World", L"C:\\FS9\\Scenery\\World"},
               {L"D:\\Extra", L"D:\\Extra"},
               {L"\\\\server\\share", L"\\\\server\\share"},
               {L"\\Rooted", L"C:\\FS9\\\\Rooted"},  // one backslash is not absolute
               {L"D", L"C:\\FS9\\D"},
               {L"d:", L"d:"}};
  // Drive paths such as "D:\Extra" or "d:" and "\\" share paths stay as given. Anything else is
  // joined to the simulator folder with one backslash, even "\Rooted", which yields a doubled
  // backslash.
  for (const auto& c : cases) EXPECT_EQ(areaFolder(L"C:\\FS9", c.local), c.folder) << c.local;
  // A trailing backslash on the simulator folder is not doubled.
  EXPECT_EQ(areaFolder(L"C:\\FS9\\", L"Scenery"), L"C:\\FS9\\Scenery");
}

TEST(SceneryAreas, AreaNumberParsesAsFarAsDigitsGo) {
  // Digits after "Area." are read up to the first non-digit; a minus sign gives 0, and an
  // overflowing number stops at 2147483647.
  EXPECT_EQ(areaNumber(L"Area.012"), 12);
  EXPECT_EQ(areaNumber(L"Area.12x3"), 12);
  EXPECT_EQ(areaNumber(L"Area."), 0);
  EXPECT_EQ(areaNumber(L"Area.-3"), 0);
  EXPECT_EQ(areaNumber(L"Area.99999999999"), 2147483647);
}

// A profile whose section names need `needed` characters, answering as the system does.
class SizedProfile final : public ProfileSource {
 public:
  explicit SizedProfile(std::uint32_t needed) : needed_(needed) {}
  // Fills the buffer with Area.001 followed by zeros. It returns needed when that fits within size
  // - 2, and otherwise size - 2, the answer a cut list gives.
  std::uint32_t sectionNames(wchar_t* buffer, std::uint32_t size) override {
    asked.push_back(size);
    std::fill(buffer, buffer + size, L'\0');
    // One area section first, the rest of the names a filler section.
    const std::wstring first = L"Area.001";
    std::copy(first.begin(), first.end(), buffer);
    // needed equal to size - 2 returns the same value as a cut list, so the reader cannot tell the
    // two apart.
    if (needed_ <= size - 2) return needed_;
    return size - 2;
  }
  int integer(const std::wstring&, const std::wstring&, int fallback) override { return fallback; }
  std::wstring text(const std::wstring&, const std::wstring& key, const std::wstring&, std::uint32_t) override {
    return key == L"Local" ? L"Scenery" : L"";
  }
  // Sizes the reader asked for, in call order, so the test can check the doubling.
  std::vector<std::uint32_t> asked;

 private:
  std::uint32_t needed_;
};

TEST(SceneryAreas, SectionNameBufferDoublesUpToItsLimit) {
  // The first request is 16384, and a need of 16381 fits at once. 16382 equals 16384 - 2, so a
  // second request at 32768 follows. A need of 100000000 doubles through nine requests up to
  // 4194304, which is 16384 × 2^8. It stops there and still yields the one area found.
  SizedProfile fits(16381);
  EXPECT_EQ(readSceneryAreas(fits).size(), 1u);
  EXPECT_EQ(fits.asked, (std::vector<std::uint32_t>{16384}));
  SizedProfile justFills(16382);  // size - 2: cannot tell from a cut list, so ask again
  readSceneryAreas(justFills);
  EXPECT_EQ(justFills.asked, (std::vector<std::uint32_t>{16384, 32768}));
  SizedProfile huge(100000000);
  EXPECT_EQ(readSceneryAreas(huge).size(), 1u);
  EXPECT_EQ(huge.asked.back(), 4194304u);
  EXPECT_EQ(huge.asked.size(), 9u);
}

TEST(ProfileText, AnswersAsTheSystemDoes) {
  ProfileText profile = profileOf("[S]\nn=42abc\nneg=-17\nplus=+5\nempty=\nword=abc\nq='x'\nlong=0123456789\n");
  // Section and key match in any case. integer reads a sign and the leading digits, so "42abc"
  // gives 42 and "abc" gives 0, but an empty or missing value gives the fallback.
  EXPECT_EQ(profile.integer(L"s", L"N", 7), 42);
  EXPECT_EQ(profile.integer(L"S", L"neg", 7), -17);
  EXPECT_EQ(profile.integer(L"S", L"plus", 7), 5);
  EXPECT_EQ(profile.integer(L"S", L"empty", 7), 7);
  EXPECT_EQ(profile.integer(L"S", L"missing", 7), 7);
  EXPECT_EQ(profile.integer(L"S", L"word", 7), 0);
  // text drops the single quotes, and with size 5 it keeps four characters, leaving room for a
  // terminator.
  EXPECT_EQ(profile.text(L"S", L"q", L"d", 1024), L"x");
  EXPECT_EQ(profile.text(L"S", L"missing", L"d", 1024), L"d");
  EXPECT_EQ(profile.text(L"S", L"long", L"", 5), L"0123");

  // Names that do not fit are cut, and the list ends in two zeros at size - 2.
  ProfileText many = profileOf("[Alpha]\n[Beta]\n[Gamma]\n");
  wchar_t buffer[12];
  // With 12 places, "Alpha" and "Beta" with the zero between them fill 10, the last two places
  // hold zeros, and the return is 12 - 2.
  EXPECT_EQ(many.sectionNames(buffer, 12), 10u);
  EXPECT_EQ(std::wstring(buffer, 10), std::wstring(L"Alpha\0Beta", 10));
  EXPECT_EQ(buffer[10], L'\0');
  EXPECT_EQ(buffer[11], L'\0');
  wchar_t roomy[32];
  // With 32 places all three names fit, and 17 counts up to and including Gamma's zero, not the
  // list's closing zero.
  EXPECT_EQ(many.sectionNames(roomy, 32), 17u);
  EXPECT_EQ(std::wstring(roomy, 18), std::wstring(L"Alpha\0Beta\0Gamma\0\0", 18));
}

}  // namespace
}  // namespace zelto::airports
