// Starting the program from the launch marker that it leaves in the Modules folder.
//
// The marker holds the program's full path as UTF-16LE code units without terminator. Each
// code unit becomes one wchar_t, so the text is the same on Windows and in native tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto::module {

inline constexpr std::size_t kLaunchMarkerMaxBytes = 65536;
inline constexpr wchar_t kAutolaunchArgument[] = L"/autolaunch";
inline constexpr std::size_t kMaxCommandLineChars = 32832;  // terminator included
inline constexpr int kShowNoActivate = 4;                   // SW_SHOWNOACTIVATE

struct LaunchCommand {
  std::wstring programPath;
  std::wstring workingFolder;  // the program path cut before its last "\"
  std::wstring commandLine;    // "\"<path>\" /autolaunch"
};

// The command for the marker's bytes (at most kLaunchMarkerMaxBytes were read), or nothing
// for an empty or odd-length marker, a path without a folder or one that holds a NUL.
std::optional<LaunchCommand> launchCommandFromMarker(const std::uint8_t* bytes, std::size_t size);

// `path` cut after its last separator (the separator kept); nothing when there is none.
// A Windows path buffer of MAX_PATH holds at most 259 characters: longer paths give nothing.
inline constexpr std::size_t kMaxPathChars = 259;
std::optional<std::wstring> folderOf(std::wstring_view path, std::wstring_view separators = L"\\");

}  // namespace zelto::module
