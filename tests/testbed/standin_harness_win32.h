// Runs the stand-in for a test: a throw-away simulator folder (fs9.exe and its files copied
// from beside the test), a scenario, and fs9.exe started with its trace and log, always ended.
#pragma once

#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelto::testbed {

// The trace read back: a column by name for each row.
class TraceTable {
 public:
  bool load(const std::filesystem::path& file);
  std::size_t rows() const { return rows_.size(); }
  double number(std::size_t row, const std::string& column) const;
  std::string text(std::size_t row, const std::string& column) const;
  // The first row whose t is at least `seconds`; rows() when none.
  std::size_t rowAt(double seconds) const;

 private:
  std::map<std::string, std::size_t> columns_;
  std::vector<std::vector<std::string>> rows_;
};

class StandInInstall {
 public:
  StandInInstall();  // %TEMP%\zelto-testbed-<pid>-<n>\FS9 with the stand-in's files
  ~StandInInstall();  // ends fs9.exe if it still runs and removes the folder
  StandInInstall(const StandInInstall&) = delete;
  StandInInstall& operator=(const StandInInstall&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  bool ready() const { return ready_; }
  // Copies `file` from beside the test into Modules\ under `name`.
  bool addModule(const wchar_t* file, const wchar_t* name);

  // Starts fs9.exe with `scenario` (written to a file), /trace and /log.
  bool start(const std::string& scenario);
  // Waits for fs9.exe to end; on time-out it is ended and -1 returned.
  int wait(DWORD timeoutMs);
  DWORD processId() const { return process_.dwProcessId; }
  HANDLE process() const { return process_.hProcess; }
  // The stand-in's main window, once it has one (polls until `timeoutMs`).
  HWND mainWindow(DWORD timeoutMs) const;

  // Starts, waits up to 60 s, and reads the trace; the exit code, or -1 on time-out.
  int run(const std::string& scenario);
  const TraceTable& trace() const { return trace_; }
  std::string log() const;
  std::string readText(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path folder_;
  bool ready_ = false;
  PROCESS_INFORMATION process_{};
  TraceTable trace_;
};

}  // namespace zelto::testbed
