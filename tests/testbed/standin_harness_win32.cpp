#include "tests/testbed/standin_harness_win32.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zelto::testbed {
namespace fs = std::filesystem;
namespace {

// Copied side by side into FS9; if any one fails to copy, the install stays not ready.
const wchar_t* const kStandInFiles[] = {L"fs9.exe",    L"GLOBAL.DLL", L"WINDOW.DLL",
                                        L"G3D.DLL",    L"SIM1.DLL",   L"PANELS.DLL",
                                        L"UTIL.DLL",   L"language.dll", L"otherwindow.exe"};

fs::path testFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, n)).parent_path();
}

// Splits on bare commas with no quoting; since files are read in binary mode, a carriage return at
// a line's end stays in its last cell.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line);
  std::string cell;
  while (std::getline(s, cell, ',')) cells.push_back(cell);
  return cells;
}

}  // namespace

// Maps each header name to its column index and keeps only rows with as many cells as the header.
// Returns false only when not even a header line can be read.
bool TraceTable::load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  columns_.clear();
  rows_.clear();
  if (!std::getline(in, line)) return false;
  const std::vector<std::string> header = splitCsv(line);
  for (std::size_t i = 0; i < header.size(); ++i) columns_[header[i]] = i;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = splitCsv(line);
    if (cells.size() == header.size()) rows_.push_back(std::move(cells));
  }
  return true;
}

// An out-of-range row or unknown column gives "<missing name>" instead of throwing, so a failed
// check shows what was absent.
std::string TraceTable::text(std::size_t row, const std::string& column) const {
  const auto c = columns_.find(column);
  if (row >= rows_.size() || c == columns_.end()) return "<missing " + column + ">";
  return rows_[row][c->second];
}

// strtod gives 0 for a non-numeric cell or the missing marker.
double TraceTable::number(std::size_t row, const std::string& column) const {
  return std::strtod(text(row, column).c_str(), nullptr);
}

// Scans in order for the first row whose t is at or after the time; returns the row count when
// none is.
std::size_t TraceTable::rowAt(double seconds) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (number(i, "t") >= seconds) return i;
  }
  return rows_.size();
}

// The process id and a counter shared by all installs keep each folder name distinct. A leftover
// folder of that name is removed first, and an early return leaves ready_ false.
StandInInstall::StandInInstall() {
  static int counter = 0;
  std::error_code e;
  root_ = fs::temp_directory_path(e) /
          (L"zelto-testbed-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
  folder_ = root_ / L"FS9";
  fs::remove_all(root_, e);
  if (!fs::create_directories(folder_ / L"Modules", e)) return;
  fs::create_directories(folder_ / L"Aircraft" / L"socata_tb9", e);
  fs::create_directories(folder_ / L"Aircraft" / L"hp52_hampden", e);
  for (const wchar_t* f : kStandInFiles) {
    if (!fs::copy_file(testFolder() / f, folder_ / f, e)) return;
  }
  ready_ = true;
}

// A process still running is killed and given up to 5 s to exit before its handles close; deletion
// is then tried up to 20 times, 100 ms apart.
StandInInstall::~StandInInstall() {
  if (process_.hProcess != nullptr) {
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  std::error_code e;
  for (int attempt = 0; attempt < 20 && fs::exists(root_, e); ++attempt) {
    fs::remove_all(root_, e);  // the helper window's process may still hold its file a moment
    if (fs::exists(root_, e)) Sleep(100);
  }
}

// copy_file without options fails when the target exists, so a name already in Modules returns
// false.
bool StandInInstall::addModule(const wchar_t* file, const wchar_t* name) {
  std::error_code e;
  return fs::copy_file(testFolder() / file, folder_ / L"Modules" / name, e);
}

// The inner scope closes the stream before the process starts, so scenario.txt is complete when
// fs9.exe opens it.
bool StandInInstall::start(const std::string& scenario) {
  {
    std::ofstream out(folder_ / L"scenario.txt", std::ios::binary);
    out << scenario;
    if (!out) return false;
  }
  const fs::path exe = folder_ / L"fs9.exe";
  std::wstring commandLine = L"\"" + exe.wstring() + L"\" /scenario:scenario.txt /trace:trace.csv /log:fs9.log";
  STARTUPINFOW startup{sizeof startup};
  return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder_.c_str(), &startup, &process_) != 0;
}

// On timeout the process is killed and -1 is returned; otherwise the process's exit code.
int StandInInstall::wait(DWORD timeoutMs) {
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<int>(code);
}

// Polls every 20 ms for a top-level FS98MAIN window owned by the started process, skipping other
// processes' windows. The do loop searches at least once even with a zero timeout, and null means
// none appeared.
HWND StandInInstall::mainWindow(DWORD timeoutMs) const {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"FS98MAIN", nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, L"FS98MAIN", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == process_.dwProcessId) return w;
    }
    Sleep(20);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

// Returns -2 when the process could not start and -1 after 60 s; otherwise the trace is loaded as
// far as it was written.
int StandInInstall::run(const std::string& scenario) {
  if (!start(scenario)) return -2;
  const int code = wait(60000);
  trace_.load(folder_ / L"trace.csv");
  return code;
}

// A missing file reads as an empty string.
std::string StandInInstall::readText(const fs::path& relative) const {
  std::ifstream in(folder_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string StandInInstall::log() const { return readText(L"fs9.log"); }

}  // namespace zelto::testbed
