// The main window's side of the update flow: its questions and messages, Updater.exe beside the
// program, and closing the simulator as Updater.exe closes a program.
#include "app/log.h"
#include "app/main_window_win32.h"
#include "common/path.h"
#include "updater/system_win32.h"

namespace zelto {
namespace {

constexpr std::uint32_t kSimulatorNotRunning = 0;
constexpr wchar_t kUpdaterName[] = L"Updater.exe";
constexpr wchar_t kSimulatorName[] = L"fs9.exe";

// Keeps the trailing separator: "C:\A\b.exe" gives "C:\A\". A path with no separator gives npos +
// 1 = 0, so the result is empty.
std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

}  // namespace

void MainWindow::log(const std::string& line) { logf("%s", line.c_str()); }

bool MainWindow::askYesNo(const std::wstring& question) {
  return showMessage(ui::MessageKind::Question, question) == ui::DialogResult::Yes;
}

void MainWindow::showInformation(const std::wstring& text) { showMessage(ui::MessageKind::Information, text); }

std::wstring MainWindow::updaterPath() const { return joinPath(folderOf(programPath_), kUpdaterName); }

bool MainWindow::updaterPresent() {
  const DWORD attributes = GetFileAttributesW(updaterPath().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Any link state other than "not running" counts as running.
bool MainWindow::simulatorRunning() { return link_.linkReport().simState != kSimulatorNotRunning; }

bool MainWindow::closeSimulator() {
  bool closed = true;
  // The close is tried before the && so every process is attempted even after one fails. The
  // result is true only when all of them closed, and also when none was found.
  for (DWORD simulator : updater::processesNamed(kSimulatorName)) closed = updater::closeProcess(simulator) && closed;
  return closed;
}

std::uint32_t MainWindow::startUpdater() {
  const std::wstring program = updaterPath();
  // The command line is kept in a mutable string because CreateProcessW may write into its buffer.
  std::wstring commandLine = updaterCommandLine(program, GetCurrentProcessId());
  const std::wstring folder = folderOf(programPath_);
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  // The updater starts in the program's folder. On failure the system error is returned; 0 means
  // it started.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return GetLastError();
  }
  // Both handles are closed at once, so the updater is not waited for.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

void MainWindow::closeWindow() {
  // Set before posting, so closeRequested lets this close through without asking.
  closeConfirmed_ = true;
  PostMessageW(handle(), WM_CLOSE, 0, 0);
}

}  // namespace zelto
