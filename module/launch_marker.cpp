/*
 * Turns a launch marker's raw bytes into the program path, its folder and the quoted command line,
 * and cuts paths down to their folder.
 */
#include "module/launch_marker.h"

namespace zelto::module {

std::optional<LaunchCommand> launchCommandFromMarker(const std::uint8_t* bytes, std::size_t size) {
  // An odd size would leave half a code unit; the cap bounds the work to the largest marker read.
  if (size == 0 || size % 2 != 0 || size > kLaunchMarkerMaxBytes) return std::nullopt;
  LaunchCommand command;
  command.programPath.reserve(size / 2);
  for (std::size_t i = 0; i < size; i += 2) {
    // Low byte first: bytes 0x41 0x00 give L'A'.
    const wchar_t unit = wchar_t(bytes[i] | (bytes[i + 1] << 8));
    // A NUL would silently cut the path that the process is started from.
    if (unit == 0) return std::nullopt;
    command.programPath.push_back(unit);
  }
  const std::size_t lastSeparator = command.programPath.rfind(L'\\');
  if (lastSeparator == std::wstring::npos) return std::nullopt;
  command.workingFolder = command.programPath.substr(0, lastSeparator);
  command.commandLine = L"\"" + command.programPath + L"\" " + kAutolaunchArgument;
  // The terminator still needs room within kMaxCommandLineChars, hence >=.
  if (command.commandLine.size() >= kMaxCommandLineChars) return std::nullopt;
  return command;
}

std::optional<std::wstring> folderOf(std::wstring_view path, std::wstring_view separators) {
  if (path.size() > kMaxPathChars) return std::nullopt;
  const std::size_t last = path.find_last_of(separators);
  if (last == std::wstring_view::npos) return std::nullopt;
  // last + 1 keeps the separator: C:\a\b.exe gives C:\a\.
  return std::wstring(path.substr(0, last + 1));
}

}  // namespace zelto::module
