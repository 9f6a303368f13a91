/*
 * Starts the program once, when the simulator starts, from a launch marker file next to the
 * module. The single-instance mutex is checked first. The marker is then read and parsed into a
 * program path, command line and working folder, and the program is created without activation.
 * When Windows reports that elevation is required, a second attempt goes through the shell's runas
 * verb.
 */
#include "module/program_start_win32.h"

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "common/process_names.h"
#include "module/launch_marker.h"

namespace zelto::module {
namespace {

constexpr DWORD kErrorElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED

bool programIsRunning() {
  // Opening the named mutex succeeds only while some process keeps it open, so success means the
  // program runs; the handle is closed at once because only its existence matters.
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutex);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

std::optional<LaunchCommand> readLaunchMarker(HMODULE moduleHandle) {
  wchar_t modulePath[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(moduleHandle, modulePath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  const auto folder = folderOf(std::wstring_view(modulePath, length));
  if (!folder) return std::nullopt;
  const std::wstring markerPath = *folder + kLaunchMarkerName;
  HANDLE file = CreateFileW(markerPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // At most kLaunchMarkerMaxBytes are read, so a longer marker is cut to that length before
  // parsing.
  std::vector<std::uint8_t> bytes(kLaunchMarkerMaxBytes);
  std::size_t total = 0;
  bool readFailed = false;
  while (total < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + total, DWORD(bytes.size() - total), &got, nullptr)) {
      readFailed = true;
      break;
    }
    // Zero bytes read means end of file.
    if (got == 0) break;
    total += got;
  }
  CloseHandle(file);
  // A failed read gives no command, even when part of the file was read.
  if (readFailed) return std::nullopt;
  return launchCommandFromMarker(bytes.data(), total);
}

bool startElevated(const LaunchCommand& command) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.lpVerb = L"runas";
  info.lpFile = command.programPath.c_str();
  info.lpParameters = kAutolaunchArgument;
  info.lpDirectory = command.workingFolder.c_str();
  info.nShow = kShowNoActivate;
  return ShellExecuteExW(&info) != FALSE;
}

}  // namespace

void startProgramFromMarker(HMODULE moduleHandle) {
  if (programIsRunning()) return;
  const auto command = readLaunchMarker(moduleHandle);
  if (!command) return;
  // CreateProcessW may write into its command-line buffer, so a writable, terminated copy is
  // passed.
  std::vector<wchar_t> commandLine(command->commandLine.begin(), command->commandLine.end());
  commandLine.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = kShowNoActivate;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(command->programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                     nullptr, command->workingFolder.c_str(), &startup, &process)) {
    // Both handles are closed at once; the program is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  // The elevated attempt passes only kAutolaunchArgument as parameters, not the marker's command
  // line, and its result is ignored.
  if (GetLastError() == kErrorElevationRequired) startElevated(*command);
}

}  // namespace zelto::module
