// Updater.exe: waits for Zelto and the simulator, checks for an update, downloads it and
// installs it all or nothing, then starts Zelto again.
#include <windows.h>

#include <optional>

#include "update/update_win32.h"
#include "updater/command_line.h"
#include "updater/install_files_win32.h"
#include "updater/jobs_win32.h"
#include "updater/system_win32.h"

namespace zelto::updater {
namespace {

constexpr wchar_t kMutexName[] = L"Local\\Zelto.RI2004Divaza.Updater";

// The simulator's folder search and the current folder are out of the DLL search path.
void restrictDllSearch() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  using SetDefault = BOOL(WINAPI*)(DWORD);
  // Looked up at run time, so where SetDefaultDllDirectories does not exist only the
  // SetDllDirectoryW call below applies.
  auto setDefault =
      reinterpret_cast<SetDefault>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

// Widens each byte as it stands, which is right only for ASCII text.
std::wstring wide(const update::Version& version) {
  const std::string text = update::formatVersion(version);
  return std::wstring(text.begin(), text.end());
}

// Holds one Updater run: the program and module folders, the progress window every job uses, and
// whether Zelto must start again. main does the checks in order, then hands over to
// checkAndUpdate, which calls download.
class Run {
 public:
  Run(HINSTANCE instance, std::optional<std::uint32_t> startedBy)
      : instance_(instance), startedBy_(startedBy), folder_(programFolder()) {}

  int main();

 private:
  int say(UINT kind, const std::wstring& text) {
    // Boxes belong to the progress window even while it is hidden, and all carry text 200 as their
    // title.
    return MessageBoxW(window_.handle(), text.c_str(), updaterText(200).c_str(), kind | MB_SETFOREGROUND);
  }
  int say(unsigned id, UINT kind) { return say(kind, updaterText(id)); }
  bool simulatorRuns() const { return !processesNamed(L"fs9.exe").empty(); }
  std::vector<InstallTarget> targets() const;
  std::vector<PlannedDownload> plan(const update::UpdateDescription& description) const;
  int checkAndUpdate();
  int download(const update::UpdateEndpoint& endpoint, bool secure, const std::vector<PlannedDownload>& files,
               const update::UpdateDescription& description);
  void startZelto() const;

  HINSTANCE instance_;
  // Set when a starting Zelto's process id came on the command line; the run then waits for that
  // process, installs without asking and restarts Zelto.
  std::optional<std::uint32_t> startedBy_;
  std::wstring folder_;
  // Empty until main finds the simulator's Modules folder; targets builds paths from it, so it
  // must not run before that.
  std::wstring moduleFolder_;
  ProgressWindow window_;
  // Set only when this run closed running Zelto instances, so they are started again after the
  // install.
  bool restartZelto_ = false;
};

// One target per file kind in kind order, so index k here matches description.files[k] in plan.
std::vector<InstallTarget> Run::targets() const {
  std::vector<InstallTarget> all;
  for (std::size_t kind = 0; kind < update::kFileKinds; ++kind) {
    const auto& info = update::fileKind(kind);
    all.push_back({(info.inModulesFolder ? moduleFolder_ : folder_) + info.installedName, info.isProgram});
  }
  return all;
}

std::vector<PlannedDownload> Run::plan(const update::UpdateDescription& description) const {
  const std::vector<InstallTarget> all = targets();
  std::vector<PlannedDownload> files;
  for (std::size_t kind = 0; kind < update::kFileKinds; ++kind) {
    if (!description.files[kind]) continue;
    update::Sha256Digest onDisk;
    // A file whose hash already matches is skipped; a missing or unreadable file counts as
    // different and is downloaded.
    const bool same = update::hashFile(all[kind].path, onDisk) == update::FileHashStatus::Hashed &&
                      onDisk == description.files[kind]->sha256;
    if (!same) files.push_back({*description.files[kind], all[kind]});
  }
  return files;
}

void Run::startZelto() const {
  const std::wstring path = folder_ + L"Zelto.exe";
  // Quoted so a folder with spaces stays one argument; CreateProcessW may write into its command
  // line, hence the non-const buffer.
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

int Run::main() {
  if (!window_.create(instance_, updaterText(200))) return 1;
  if (startedBy_) {
    window_.setStatus(updaterText(216));
    window_.show(true);
    // The wait runs as a job, so the window keeps painting while the starting Zelto and the
    // simulator end.
    WaitJob wait(*startedBy_);
    window_.runJob(wait);
    window_.show(false);
  }
  // The comma operator drops say's result, so each refusal ends the run with exit code 0.
  if (simulatorRuns()) return say(201, MB_ICONWARNING), 0;
  if (GetFileAttributesW((folder_ + L"Zelto.exe").c_str()) == INVALID_FILE_ATTRIBUTES) return say(202, MB_ICONERROR), 0;
  auto modules = findModuleFolder();
  if (!modules) return say(203, MB_ICONERROR), 0;
  moduleFolder_ = *modules;
  Win32InstallFiles files;
  // Recovery runs before checkAndUpdate, so plan hashes the files as recovery left them.
  recoverInterruptedInstall(files, targets());
  return checkAndUpdate();
}

int Run::checkAndUpdate() {
  // Without a readable version the default Version is what isNewer compares against.
  const update::Version installed = update::fileVersion(folder_ + L"Zelto.exe").value_or(update::Version{});
  const update::UpdateEndpoint endpoint = update::endpointOfThisBuild("updater");
  window_.setStatus(updaterText(212));
  window_.show(true);
  CheckJob check(endpoint);
  if (!window_.runJob(check)) {
    window_.show(false);
    const auto result = check.outcome().result;
    // Each failed check maps to a reason inserted into text 205: NotSetUp gives 217, NotTrusted
    // 219 and any other result 218.
    const unsigned reason = result == update::CheckResult::NotSetUp     ? 217
                            : result == update::CheckResult::NotTrusted ? 219
                                                                         : 218;
    return say(MB_ICONWARNING, updaterText(205, updaterText(reason).c_str())), 0;
  }
  const update::UpdateDescription& description = check.outcome().description;
  const std::vector<PlannedDownload> files = plan(description);
  window_.show(false);
  // Nothing to do when the described version is not newer, or when every described file already
  // matches on disk.
  if (!update::isNewer(description.version, installed) || files.empty()) return say(204, MB_ICONINFORMATION), 0;
  // A run started by Zelto installs without asking; a run started alone asks, and any answer but
  // Yes ends with 0.
  if (!startedBy_ && say(MB_ICONQUESTION | MB_YESNO,
                         updaterText(206, wide(description.version).c_str(), wide(installed).c_str())) != IDYES) {
    return 0;
  }
  return download(endpoint, check.outcome().secure, files, description);
}

int Run::download(const update::UpdateEndpoint& endpoint, bool secure, const std::vector<PlannedDownload>& files,
                  const update::UpdateDescription& description) {
  // Running Zelto instances are closed only here, after the question, and restartZelto_ records
  // that they were.
  if (!processesNamed(L"Zelto.exe").empty()) {
    window_.setStatus(updaterText(213));
    window_.show(true);
    CloseZeltoJob close;
    if (!window_.runJob(close)) return window_.show(false), say(207, MB_ICONERROR), 0;
    restartZelto_ = true;
  }
  // Checked again right before downloading, as in main.
  if (simulatorRuns()) return window_.show(false), say(201, MB_ICONWARNING), 0;
  window_.show(true);
  DownloadJob downloading(endpoint, secure, files);
  if (!window_.runJob(downloading)) return window_.show(false), say(208, MB_ICONERROR), 0;
  window_.setStatus(updaterText(215));
  const std::vector<InstallTarget> all = targets();
  // install holds a reference to downloading's files; both live in this scope, so the reference
  // stays valid for the whole install.
  InstallJob install(downloading.downloaded(), all);
  const bool installed = window_.runJob(install);
  window_.show(false);
  if (!installed) return say(209, MB_ICONERROR), 0;
  say(MB_ICONINFORMATION, updaterText(210, wide(description.version).c_str()));
  // Zelto starts again only when it ran before: the one that started this run, or the ones this
  // run closed.
  if (startedBy_ || restartZelto_) startZelto();
  return 0;
}

}  // namespace
}  // namespace zelto::updater

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
  // Restricts the DLL search before anything else in the process loads a library.
  zelto::updater::restrictDllSearch();
  const auto startedBy = zelto::updater::startingZeltoProcess(arguments ? arguments : L"");
  HANDLE mutex = CreateMutexW(nullptr, FALSE, zelto::updater::kMutexName);
  // A second Updater in the session shows text 211 and leaves; a null mutex from a failed
  // CreateMutexW does not stop the run.
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxW(nullptr, zelto::updater::updaterText(211).c_str(), zelto::updater::updaterText(200).c_str(),
                MB_ICONINFORMATION | MB_SETFOREGROUND);
    CloseHandle(mutex);
    return 0;
  }
  const int exitCode = zelto::updater::Run(instance, startedBy).main();
  if (mutex) CloseHandle(mutex);
  return exitCode;
}
