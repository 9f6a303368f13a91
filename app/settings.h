// The thirteen on/off settings, their names, labels and defaults, and the file settings.dat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelto {

// Index order is the file's record index and the settings page's order.
enum class Setting : unsigned {
  LaunchWithFs,
  StartOnTop,
  MinimiseToTray,
  AskBeforeClosing,
  CheckForUpdates,
  WriteLogs,
  StopWhileSlewing,
  ClickWhenPanning,
  ZoomWithWheel,
  InvertPanX,
  InvertPanY,
  HideCursorWhenPanning,
  NeedFsFocus,
};
inline constexpr std::size_t kSettingCount = 13;

struct SettingInfo {
  const char* name;  // as written in the log ("Setting '%s' %s")
  unsigned labelId;  // the settings page's text in the string table
  bool defaultOn;
};
const SettingInfo& settingInfo(Setting setting);

struct SettingsFlags {
  std::array<bool, kSettingCount> on{};

  bool operator[](Setting s) const { return on[static_cast<std::size_t>(s)]; }
  bool& operator[](Setting s) { return on[static_cast<std::size_t>(s)]; }
  bool operator==(const SettingsFlags&) const = default;
};
SettingsFlags defaultSettings();

inline constexpr std::size_t kSettingsFileMaxBytes = 65536;

// Parses a whole settings.dat. On success `flags` holds the defaults overridden by the file's
// records (records of unknown settings are skipped); on failure `flags` is left untouched.
bool parseSettings(std::span<const std::uint8_t> bytes, SettingsFlags& flags);
std::vector<std::uint8_t> encodeSettings(const SettingsFlags& flags);

enum class SettingsLoad { Read, Missing, Unreadable };

// `flags` becomes the file's settings when it is read, else the defaults.
SettingsLoad loadSettings(const std::wstring& path, SettingsFlags& flags);
// Replaces the file atomically; on failure the old file stays.
bool saveSettings(const std::wstring& path, const SettingsFlags& flags);

}  // namespace zelto
