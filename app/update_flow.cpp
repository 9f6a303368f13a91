/*
 * Decides what happens once the update check has finished, going through the port so that the
 * window supplies the dialogs, the simulator handling and the start of Updater.exe. The flow logs
 * the outcome and stops unless the check succeeded with a newer version. It then asks the user,
 * checks for Updater.exe, offers to close a running simulator, and finally starts Updater.exe and
 * closes the window. Each refusal or failure is logged, shown to the user where a message exists,
 * and ends the flow.
 */
#include "app/update_flow.h"

#include "resources/strings.h"

namespace zelto {
namespace {

constexpr unsigned kUpdateQuestionText = 4300;
constexpr unsigned kCloseSimulatorQuestionText = 4301;
constexpr unsigned kClosesWithoutUpdatingText = 4302;
constexpr unsigned kSimulatorWouldNotCloseText = 4303;
constexpr unsigned kUpdaterMissingText = 4304;
constexpr unsigned kUpdaterNotStartedText = 4305;

// Status 0 never reaches here. Statuses 1 and 3 have their own reasons, and every other value
// reads as unreachable.
const char* failureReason(int status) {
  switch (status) {
    case 1: return "not set up in this build";
    case 3: return "the manifest is not trusted";
    default: return "the server is unreachable";
  }
}

std::wstring wideVersion(const update::Version& version) {
  const std::string text = update::formatVersion(version);
  // Each character becomes one wide character with the same value.
  return std::wstring(text.begin(), text.end());
}

}  // namespace

std::string updateCheckLogLine(const UpdateResult& result) {
  if (result.status != 0) return std::string("Update check: ") + failureReason(result.status);
  return "Update check: Zelto " + update::formatVersion(result.available) + (result.newer ? " is newer" : "");
}

std::wstring updaterCommandLine(const std::wstring& updaterPath, std::uint32_t processId) {
  // The quotes keep a path with spaces as one argument: C:\Z\Updater.exe with id 1234 gives
  // "C:\Z\Updater.exe" /fromzelto 1234.
  return L"\"" + updaterPath + L"\" /fromzelto " + std::to_wstring(processId);
}

void runUpdateFlow(const UpdateResult& result, UpdateFlowPort& port) {
  port.log(updateCheckLogLine(result));
  if (result.status != 0 || !result.newer) return;
  port.restoreWindow();
  const std::wstring available = wideVersion(result.available);
  const std::wstring installed = wideVersion(result.installed);
  if (!port.askYesNo(formatString(kUpdateQuestionText, available.c_str(), installed.c_str()))) {
    port.log("Update declined");
    return;
  }
  if (!port.updaterPresent()) {
    port.log("Updater.exe missing");
    port.showError(std::wstring(stringText(kUpdaterMissingText)));
    return;
  }
  if (port.simulatorRunning()) {
    // Declining does not keep Zelto open: it still closes, just without starting the update.
    if (!port.askYesNo(std::wstring(stringText(kCloseSimulatorQuestionText)))) {
      port.log("Update: FS left running, so Zelto closes without updating");
      port.showInformation(std::wstring(stringText(kClosesWithoutUpdatingText)));
      port.closeWindow();
      return;
    }
    port.log("Update: closing FS");
    if (!port.closeSimulator()) {
      port.log("Update: FS would not close");
      port.showError(std::wstring(stringText(kSimulatorWouldNotCloseText)));
      port.closeWindow();
      return;
    }
  }
  const std::uint32_t error = port.startUpdater();
  if (error == 0) {
    port.log("Updater.exe started: Zelto closes");
    port.closeWindow();
    return;
  }
  port.log("Updater.exe could not be started (error " + std::to_string(error) + ")");
  // After this failure the window stays open.
  port.showError(formatString(kUpdaterNotStartedText, static_cast<unsigned long>(error)));
}

}  // namespace zelto
