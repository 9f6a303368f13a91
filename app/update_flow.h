// What the main window does when the update check has finished: the log line of its outcome,
// and, when a newer version is offered, the questions, the closing of the simulator and the
// start of Updater.exe, through a port that the window implements.
#pragma once

#include <cstdint>
#include <string>

#include "update/version.h"

namespace zelto {

// The update check's outcome as the check's thread leaves it for the window.
struct UpdateResult {
  int status = 2;  // 0 success, 1 not set up in this build, 3 not trusted, anything else unreachable
  bool newer = false;
  update::Version available;
  update::Version installed;
};

// "Update check: ..." for the outcome.
std::string updateCheckLogLine(const UpdateResult& result);

// The quoted program followed by " /fromzelto " and the process id in decimal.
std::wstring updaterCommandLine(const std::wstring& updaterPath, std::uint32_t processId);

class UpdateFlowPort {
 public:
  virtual void log(const std::string& line) = 0;
  // Out of the tray or the taskbar, to the front.
  virtual void restoreWindow() = 0;
  virtual bool askYesNo(const std::wstring& question) = 0;
  virtual void showInformation(const std::wstring& text) = 0;
  virtual void showError(const std::wstring& text) = 0;
  virtual bool updaterPresent() = 0;
  virtual bool simulatorRunning() = 0;
  // True when the simulator has ended.
  virtual bool closeSimulator() = 0;
  // 0 when Updater.exe started, else the system error.
  virtual std::uint32_t startUpdater() = 0;
  // Closes the window without asking (the close is decided).
  virtual void closeWindow() = 0;

 protected:
  ~UpdateFlowPort() = default;
};

void runUpdateFlow(const UpdateResult& result, UpdateFlowPort& port);

}  // namespace zelto
