/*
 * Gives each updater step its work: waiting for processes to end, the update check, closing Zelto,
 * downloading the planned files while reporting progress, and installing them. InstallJob reads,
 * by reference, the files DownloadJob gathered, so the download runs first and its job must
 * outlive the install.
 */
#include "updater/jobs_win32.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "updater/install_files_win32.h"
#include "updater/system_win32.h"

namespace zelto::updater {

std::wstring updaterText(unsigned id, ...) {
  wchar_t format[512] = {};
  LoadStringW(GetModuleHandleW(nullptr), id, format, 512);
  wchar_t text[1024];
  va_list arguments;
  va_start(arguments, id);
  // The system's own formatter: "%s" takes a wide string, as the string table's texts expect.
  _vsnwprintf(text, 1023, format, arguments);
  // _vsnwprintf writes no terminator when the text fills the count, so the last slot is set here.
  text[1023] = L'\0';
  va_end(arguments);
  return text;
}

bool WaitJob::run(ProgressWindow&) {
  waitForProcessEnd(zeltoProcess_, 30000);
  for (DWORD simulator : processesNamed(L"fs9.exe")) waitForProcessEnd(simulator, 30000);
  return true;
}

bool CheckJob::run(ProgressWindow&) {
  outcome_ = update::checkForUpdate(endpoint_);
  return outcome_.result == update::CheckResult::Success;
}

bool CloseZeltoJob::run(ProgressWindow&) {
  bool closed = true;
  // Every process is tried even after one fails; closed stays true only if all of them ended.
  for (DWORD zelto : processesNamed(L"Zelto.exe")) closed = closeProcess(zelto) && closed;
  return closed;
}

bool DownloadJob::run(ProgressWindow& window) {
  window_ = &window;
  for (const auto& planned : plan_) {
    const std::wstring& path = planned.target.path;
    // Only the part after the last backslash is shown; with no backslash npos + 1 wraps to 0 and
    // the whole path stays.
    fileName_ = path.substr(path.find_last_of(L'\\') + 1);
    window.setStatus(updaterText(214, fileName_.c_str()));
    auto bytes = update::downloadListedFile(endpoint_, secure_, planned.entry, this);
    if (!bytes) return false;
    downloaded_.push_back({planned.target, std::move(*bytes), planned.entry.sha256});
  }
  return true;
}

void DownloadJob::onProgress(std::uint64_t received, std::uint64_t announced) {
  if (!window_ || announced == 0) return;
  // A download of unknown size (announced 0) shows no percentage; 512 of 2048 bytes shows 25%.
  const unsigned percent = static_cast<unsigned>(received * 100 / announced);
  window_->setStatus(updaterText(214, fileName_.c_str()) + L" " + std::to_wstring(percent) + L"%");
}

bool InstallJob::run(ProgressWindow&) {
  Win32InstallFiles files;
  return installDownloaded(files, downloaded_, targets_);
}

}  // namespace zelto::updater
