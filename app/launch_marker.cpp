/*
 * Builds and keeps the simulator's launch marker: its content is the program path as little-endian
 * UTF-16 code units, it is written only when that content differs from the file on disk, and
 * LaunchMarkerUpkeep decides when an update is attempted at all.
 */
#include "app/launch_marker.h"

#include "app/log.h"
#include "common/path.h"
#include "common/process_names.h"
#include "common/utf8.h"
#include "common/whole_file.h"

namespace zelto {
namespace {

constexpr std::size_t kMarkerMaxBytes = 65536;

void appendUnit(std::vector<std::uint8_t>& bytes, std::uint32_t unit) {
  bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  // Low byte first: 'C' (0x43) becomes the bytes 43 00.
  bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::wstring launchMarkerPath(const std::wstring& simulatorFolder) {
  return joinPath(joinPath(simulatorFolder, L"Modules"), kLaunchMarkerName);
}

std::vector<std::uint8_t> launchMarkerContent(const std::wstring& programPath) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(programPath.size() * 2);
  for (wchar_t c : programPath) {
    std::uint32_t code = static_cast<std::uint32_t>(c);
    if (code >= 0x10000) {  // only where wide characters are wider than UTF-16
      // For example U+1F600 leaves 0xF600 after the subtraction, giving the units 0xD83D and then
      // 0xDE00.
      code -= 0x10000;
      appendUnit(bytes, 0xD800 + (code >> 10));
      appendUnit(bytes, 0xDC00 + (code & 0x3FF));
    } else {
      appendUnit(bytes, code);
    }
  }
  return bytes;
}

bool updateLaunchMarker(const std::wstring& simulatorFolder, bool launchWithFs,
                        const std::wstring& programPath) {
  if (simulatorFolder.empty()) return true;
  const std::wstring marker = launchMarkerPath(simulatorFolder);
  if (!launchWithFs) return deleteFileIfPresent(marker);
  if (programPath.empty()) return false;

  const std::vector<std::uint8_t> content = launchMarkerContent(programPath);
  std::vector<std::uint8_t> existing;
  // A file that does not read back with status Read within 65536 bytes, or whose bytes differ, is
  // rewritten; an equal one is left untouched.
  if (readWholeFile(marker, kMarkerMaxBytes, existing) == FileReadStatus::Read && existing == content)
    return true;
  return writeFileAtomically(marker, content);
}

void LaunchMarkerUpkeep::tick(const std::wstring& simulatorFolder, bool launchWithFs,
                              const std::wstring& programPath) {
  if (held_ || simulatorFolder.empty()) return;
  if (attempted_ && simulatorFolder == lastFolder_ && launchWithFs == lastLaunchWithFs_) return;
  // Recorded before the update runs, so a failure is not retried until the folder or the switch
  // changes; a changed program path alone starts no new attempt.
  attempted_ = true;
  lastFolder_ = simulatorFolder;
  lastLaunchWithFs_ = launchWithFs;
  const bool changed = updateLaunchMarker(simulatorFolder, launchWithFs, programPath);
  logf("Starting with FS %s (FS in %s)%s", launchWithFs ? "on" : "off", toUtf8(simulatorFolder).c_str(),
       changed ? "" : ": its launch file could not be changed");
}

}  // namespace zelto
