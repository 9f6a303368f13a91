/*
 * Keeps the table of settings with their log names, label ids and defaults, and converts a set of
 * flags to the bytes of settings.dat and back. The file holds the eight magic characters, a
 * version, a record count, then one record per setting: a 16-bit index and an 8-bit value. With
 * thirteen settings, thirteen records follow the count. loadSettings reads the whole file and
 * hands it to parseSettings. saveSettings encodes the flags and replaces the file in one step.
 */
#include "app/settings.h"

#include "common/byte_reader.h"
#include "common/whole_file.h"

namespace zelto {
namespace {

// Written and checked as exactly these eight characters, without the terminating zero the array
// also holds.
constexpr char kMagic[] = "ZELTOSET";
constexpr std::uint32_t kVersion = 1;
constexpr unsigned kFirstLabelId = 4200;

// Entries must stay in Setting enum order, because settingInfo and the file's record index both
// use the enum's value as the position. Label ids run on consecutively from kFirstLabelId in that
// order.
constexpr SettingInfo kSettings[kSettingCount] = {
    {"launch with FS", kFirstLabelId + 0, false},
    {"start on top", kFirstLabelId + 1, false},
    {"minimise to tray", kFirstLabelId + 2, false},
    {"ask before closing", kFirstLabelId + 3, true},
    {"check for updates", kFirstLabelId + 4, true},
    {"write logs", kFirstLabelId + 5, false},
    {"stop while slewing", kFirstLabelId + 6, false},
    {"click when panning", kFirstLabelId + 7, false},
    {"zoom with wheel", kFirstLabelId + 8, false},
    {"invert pan X", kFirstLabelId + 9, false},
    {"invert pan Y", kFirstLabelId + 10, false},
    {"hide cursor when panning", kFirstLabelId + 11, true},
    {"need FS focus", kFirstLabelId + 12, true},
};

}  // namespace

const SettingInfo& settingInfo(Setting setting) { return kSettings[static_cast<std::size_t>(setting)]; }

SettingsFlags defaultSettings() {
  SettingsFlags flags;
  for (std::size_t i = 0; i < kSettingCount; ++i) flags.on[i] = kSettings[i].defaultOn;
  return flags;
}

bool parseSettings(std::span<const std::uint8_t> bytes, SettingsFlags& flags) {
  ByteReader reader(bytes);
  // A wrong magic or version rejects the whole file.
  if (!reader.expect(std::string_view(kMagic, 8))) return false;
  if (reader.u32() != kVersion || !reader.ok()) return false;
  const std::uint32_t count = reader.u32();
  if (!reader.ok()) return false;

  // Starts from the defaults, so a setting without a record keeps its default. If an index appears
  // twice, its last record wins.
  SettingsFlags parsed = defaultSettings();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t index = reader.u16();
    const std::uint8_t value = reader.u8();
    // A value other than 0 or 1, or a read the reader cannot satisfy, rejects the file.
    if (!reader.ok() || value > 1) return false;
    if (index < kSettingCount) parsed.on[index] = value == 1;  // newer settings are skipped
  }
  // Bytes left over after the counted records also reject the file.
  if (!reader.atEnd()) return false;
  // The caller's flags are written only here, so every failure above leaves them as they were.
  flags = parsed;
  return true;
}

std::vector<std::uint8_t> encodeSettings(const SettingsFlags& flags) {
  ByteWriter writer;
  writer.text(std::string_view(kMagic, 8));
  writer.u32(kVersion);
  writer.u32(kSettingCount);
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    writer.u16(static_cast<std::uint16_t>(i));
    writer.u8(flags.on[i] ? 1 : 0);
  }
  return writer.release();
}

SettingsLoad loadSettings(const std::wstring& path, SettingsFlags& flags) {
  // The defaults go in first, so Missing, Unreadable and a file that fails to parse (reported as
  // Unreadable) all leave the defaults in flags.
  flags = defaultSettings();
  std::vector<std::uint8_t> bytes;
  switch (readWholeFile(path, kSettingsFileMaxBytes, bytes)) {
    case FileReadStatus::Missing:
      return SettingsLoad::Missing;
    case FileReadStatus::Unreadable:
      return SettingsLoad::Unreadable;
    case FileReadStatus::Read:
      break;
  }
  return parseSettings(bytes, flags) ? SettingsLoad::Read : SettingsLoad::Unreadable;
}

bool saveSettings(const std::wstring& path, const SettingsFlags& flags) {
  return writeFileAtomically(path, encodeSettings(flags));
}

}  // namespace zelto
