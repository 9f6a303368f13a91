// settings.dat: what is read, what is refused whole, and how it is saved.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "common/byte_reader.h"
#include "common/whole_file.h"
#include "resources/strings.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

// Checks settings.dat, which holds a 16-byte header of magic, version and record count, then
// 3-byte records of a 16-bit index and an 8-bit value. settingsFile builds such files by hand, and
// cut and with turn them into truncated files and expected flag sets. The table-driven parse test
// compares each case against parseSettings, which either applies a whole file over the defaults or
// leaves the caller's flags as they were. The fixture tests then run loadSettings and saveSettings
// on a real temporary folder.
struct Record {
  std::uint16_t index;
  std::uint8_t value;
};

// The count written is always records.size(), so it matches the records unless the bytes are cut
// afterwards; extraBytes zero bytes go after the last record.
std::vector<std::uint8_t> settingsFile(std::uint32_t version, std::vector<Record> records,
                                       std::size_t extraBytes = 0, const char* magic = "ZELTOSET") {
  ByteWriter writer;
  writer.text(magic);
  writer.u32(version);
  writer.u32(static_cast<std::uint32_t>(records.size()));
  for (Record r : records) {
    writer.u16(r.index);
    writer.u8(r.value);
  }
  std::vector<std::uint8_t> bytes = writer.release();
  bytes.insert(bytes.end(), extraBytes, 0);
  return bytes;
}

// With the 16-byte header, a size of 18 leaves a record two bytes short, and 19 leaves one whole
// record under a count of two.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The expected flags are the defaults, with each listed setting overridden in turn.
SettingsFlags with(std::initializer_list<std::pair<Setting, bool>> changes) {
  SettingsFlags flags = defaultSettings();
  for (auto [setting, on] : changes) flags[setting] = on;
  return flags;
}

TEST(Settings, TableHasTheNamesDefaultsAndLabels) {
  const char* names[] = {"launch with FS",    "start on top",      "minimise to tray",
                         "ask before closing", "check for updates", "write logs",
                         "stop while slewing", "click when panning", "zoom with wheel",
                         "invert pan X",       "invert pan Y",      "hide cursor when panning",
                         "need FS focus"};
  const bool defaults[] = {false, false, false, true, true, false, false, false, false, false, false, true, true};
  // Each label id is 4200 plus the index, so index 5 (write logs) is 4205, and every label must
  // have text.
  for (unsigned i = 0; i < kSettingCount; ++i) {
    const SettingInfo& info = settingInfo(static_cast<Setting>(i));
    EXPECT_STREQ(names[i], info.name);
    EXPECT_EQ(defaults[i], info.defaultOn) << names[i];
    EXPECT_EQ(4200 + i, info.labelId);
    EXPECT_FALSE(stringText(info.labelId).empty()) << info.labelId;
  }
  EXPECT_EQ(L"Write logs", stringText(settingInfo(Setting::WriteLogs).labelId));
}

TEST(Settings, ParseAcceptsOrRefusesTheWholeFile) {
  const SettingsFlags allOn = [] {
    SettingsFlags f;
    f.on.fill(true);
    return f;
  }();
  const std::vector<std::uint8_t> valid = encodeSettings(allOn);
  // In the cases, {5,1},{3,0} switch write logs on and ask before closing off. Index 13 is one
  // past the last setting and 65535 is far past it; both are skipped. Value 2 is refused even on a
  // skipped index, and any byte beyond the counted records refuses the file.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    SettingsFlags expected;
  } cases[] = {
      {"every setting written", valid, true, allOn},
      {"zero records keep the defaults", settingsFile(1, {}), true, defaultSettings()},
      {"records override only their setting", settingsFile(1, {{5, 1}, {3, 0}}), true,
       with({{Setting::WriteLogs, true}, {Setting::AskBeforeClosing, false}})},
      {"index 13 is skipped, the rest applies", settingsFile(1, {{13, 1}, {0, 1}, {65535, 0}}), true,
       with({{Setting::LaunchWithFs, true}})},
      {"version 2", settingsFile(2, {{0, 1}}), false, {}},
      {"version 0", settingsFile(0, {}), false, {}},
      {"value 2", settingsFile(1, {{0, 1}, {1, 2}}), false, {}},
      {"value 2 on a skipped index", settingsFile(1, {{20, 2}}), false, {}},
      {"one byte past the records", settingsFile(1, {{0, 1}}, 1), false, {}},
      {"a record cut short", cut(settingsFile(1, {{0, 1}}), 18), false, {}},
      {"count above the records", cut(settingsFile(1, {{0, 1}, {1, 1}}), 19), false, {}},
      {"other magic", settingsFile(1, {}, 0, "ZELTOKEY"), false, {}},
      {"empty", {}, false, {}},
      {"magic only", cut(valid, 8), false, {}},
      {"no count", cut(valid, 12), false, {}},
      {"count cut", cut(valid, 15), false, {}},
  };
  for (const Case& c : cases) {
    SettingsFlags flags;
    flags.on.fill(true);
    flags[Setting::NeedFsFocus] = false;  // a marker that a refused parse leaves untouched
    const SettingsFlags before = flags;
    EXPECT_EQ(c.accepted, parseSettings(c.bytes, flags)) << c.what;
    // An accepted parse must give exactly the expected set, not a merge with the incoming flags:
    // zero records give the defaults although every flag came in on.
    EXPECT_EQ(c.accepted ? c.expected : before, flags) << c.what;
  }
}

TEST(Settings, EncodesThirteenRecordsInIndexOrder) {
  std::vector<std::uint8_t> bytes = encodeSettings(with({{Setting::InvertPanY, true}}));
  // 16 header bytes plus 13 records of 3 bytes each makes 55.
  ASSERT_EQ(16u + 13 * 3, bytes.size());
  // The defaults have indices 3, 4, 11 and 12 on, and InvertPanY adds 10; settings that are off
  // are written too.
  EXPECT_EQ(settingsFile(1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
                             {10, 1}, {11, 1}, {12, 1}}),
            bytes);
}

class SettingsFile : public TempFolderTest {
 protected:
  // The bytes are written raw in binary mode, and the temporary stream closes at the end of the
  // statement, before any load reads the file.
  void put(const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder_ / "settings.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::wstring file() const { return path("settings.dat"); }
};

TEST_F(SettingsFile, MissingAndUnreadableAreToldApartAndBothGiveTheDefaults) {
  SettingsFlags flags;
  flags.on.fill(true);
  EXPECT_EQ(SettingsLoad::Missing, loadSettings(file(), flags));
  EXPECT_EQ(defaultSettings(), flags);
  EXPECT_EQ(SettingsLoad::Missing, loadSettings(path("no folder/settings.dat"), flags));

  // A version-2 file exists but is refused, which loadSettings reports as Unreadable while still
  // resetting the flags to the defaults.
  put(settingsFile(2, {}));
  flags.on.fill(true);
  EXPECT_EQ(SettingsLoad::Unreadable, loadSettings(file(), flags));
  EXPECT_EQ(defaultSettings(), flags);
}

TEST_F(SettingsFile, SizeLimitIs65536Bytes) {
  // 16 + 3 × 21840 = 65536: the largest file still read.
  std::vector<Record> records(21840, Record{100, 0});
  // The index-100 records are skipped, so write logs coming on shows that the read reached the
  // last record.
  records.back() = {5, 1};
  put(settingsFile(1, records));
  SettingsFlags flags;
  EXPECT_EQ(SettingsLoad::Read, loadSettings(file(), flags));
  EXPECT_TRUE(flags[Setting::WriteLogs]);

  // One more record makes the file 65539 bytes, past the limit, so the whole file is refused.
  records.push_back({100, 0});
  put(settingsFile(1, records));
  EXPECT_EQ(SettingsLoad::Unreadable, loadSettings(file(), flags));
}

TEST_F(SettingsFile, SaveReplacesTheFileAndReadsBack) {
  put(settingsFile(1, {}));
  const SettingsFlags saved = with({{Setting::StartOnTop, true}, {Setting::NeedFsFocus, false}});
  ASSERT_TRUE(saveSettings(file(), saved));
  SettingsFlags loaded;
  EXPECT_EQ(SettingsLoad::Read, loadSettings(file(), loaded));
  EXPECT_EQ(saved, loaded);
  // After a successful save, no .tmp file may be left beside the target.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "settings.dat.tmp"));
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // A folder in the file's place: the temporary file is written, the replacement fails.
  std::filesystem::create_directory(folder_ / "settings.dat");
  EXPECT_FALSE(saveSettings(file(), defaultSettings()));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "settings.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "settings.dat.tmp"));

  EXPECT_FALSE(saveSettings(path("no folder/settings.dat"), defaultSettings()));
}

}  // namespace
}  // namespace zelto
