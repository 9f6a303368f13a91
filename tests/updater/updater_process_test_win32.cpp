// Updater.exe as a user meets it, under Wine, against the reference update server on loopback
// (scripts/with-update-server.sh; release 2.0.0.0 signed with the build tree's test key): an
// installation in a temporary folder (the stand-in Zelto.exe, a copy of Updater.exe, documents)
// and a simulator folder registered for the run. The test answers the Updater's message boxes
// and reads their texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/process_windows_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/update/served_files_win32.h"
#include "update/http_win32.h"
#include "update/update_win32.h"

namespace zelto::updater {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// SetUp sets this key's EXEPath to the temporary simulator folder, whose Modules folder holds the
// module that the update replaces, and TearDown deletes the key again.
const wchar_t kSimulatorKey[] = L"SOFTWARE\\WOW6432Node\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";

// SetUp copies Updater.exe and zelto_probe.exe from this folder and reads the expected release
// files from its updater-release subfolder.
fs::path binFolder() {
  wchar_t path[MAX_PATH];
  // GetModuleFileNameW returns the number of characters it wrote, so the string holds the path
  // alone and not the rest of the buffer.
  return fs::path(std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH))).parent_path();
}

Bytes readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty vector, because the stream then reads nothing.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::wstring dialogText(HWND dialog) {
  wchar_t text[1024] = {};
  // Reads the message box's text control, id 0xFFFF; text longer than the buffer is cut short, and
  // an empty result is skipped by run.
  GetDlgItemTextW(dialog, 0xFFFF, text, 1024);
  return text;
}

struct RunResult {
  std::vector<std::wstring> messages;
  // Stays STILL_ACTIVE if the process could not be started; a process that run had to kill reports
  // 99.
  DWORD exitCode = STILL_ACTIVE;
};

class UpdaterProcess : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Without the variable set by the server script, each test stops here instead of running
    // against no server.
    ASSERT_NE(std::getenv("ZELTO_UPDATE_SERVER"), nullptr) << "run through scripts/with-update-server.sh";
    release_ = binFolder() / "updater-release";
    install_ = folder_ / "Zelto";
    simulator_ = folder_ / "FS9";
    fs::create_directories(install_);
    fs::create_directories(simulator_ / "Modules");
    fs::copy_file(binFolder() / "zelto_probe.exe", install_ / "Zelto.exe");
    fs::copy_file(binFolder() / "Updater.exe", install_ / "Updater.exe");
    writeAll(install_ / "changelog.txt", "old changes\n");
    writeAll(simulator_ / "Modules" / "ZeltoFS9.dll", "old module");
    // Records the installation before any run, for comparison after updates that are declined,
    // refused or cut.
    old_ = snapshot();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSimulatorKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = simulator_.wstring();
    // The size is given in bytes and includes the terminating null.
    RegSetValueExW(key, L"EXEPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    // Each test starts with the server behaving normally, and TearDown resets it again so that a
    // failed test cannot leave its hostility behind for the next.
    setHostility("none");
  }
  void TearDown() override {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSimulatorKey);
    setHostility("none");
    TempFolderTest::TearDown();
  }

  void setHostility(const std::string& name) {
    auto endpoint = update::endpointOfThisBuild("updater");
    // Asks the server over its plain port to switch behaviour; if the server cannot be reached,
    // the assertion fails the test.
    ASSERT_TRUE(update::WinHttpGetter().get(endpoint.host, endpoint.plainPort, false, "/control?hostility=" + name,
                                            16, nullptr));
  }

  std::map<std::string, Bytes> snapshot() const {
    std::map<std::string, Bytes> files;
    // Reads the three installation files and the module from the simulator folder; a missing file
    // reads as empty.
    for (const char* name : {"Zelto.exe", "Updater.exe", "changelog.txt"}) files[name] = readAll(install_ / name);
    files["ZeltoFS9.dll"] = readAll(simulator_ / "Modules" / "ZeltoFS9.dll");
    return files;
  }
  std::map<std::string, Bytes> releaseFiles() const {
    std::map<std::string, Bytes> files;
    for (const char* name : {"Zelto.exe", "Updater.exe", "changelog.txt", "ZeltoFS9.dll"}) {
      files[name] = readAll(release_ / name);
    }
    return files;
  }
  // Leftovers are files ending in ".old" or ".download" in either target folder; their names
  // appear in failure messages.
  std::vector<std::string> leftoverNames() const {
    std::vector<std::string> names;
    for (const auto& folder : {install_, simulator_ / "Modules"}) {
      for (const auto& item : fs::directory_iterator(folder)) {
        const auto extension = item.path().extension();
        if (extension == ".old" || extension == ".download") names.push_back(item.path().filename().string());
      }
    }
    return names;
  }
  std::size_t leftovers() const { return leftoverNames().size(); }

  static std::map<std::string, Bytes> programsOf(const std::map<std::string, Bytes>& files) {
    return {{"Zelto.exe", files.at("Zelto.exe")}, {"Updater.exe", files.at("Updater.exe")},
            {"ZeltoFS9.dll", files.at("ZeltoFS9.dll")}};
  }

  // Tries up to 50 times at 100 ms, about five seconds, to open the file with DELETE access.
  // Returns early once it opens or once the file is gone, and gives up without an error otherwise.
  static void waitUntilDeletable(const fs::path& path) {
    for (int i = 0; i < 50; ++i) {
      HANDLE file = CreateFileW(path.wstring().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
      if (file != INVALID_HANDLE_VALUE) return void(CloseHandle(file));
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return;
      Sleep(100);
    }
  }

  // Runs Updater.exe from the installation and answers each message box with `answer`.
  RunResult run(const std::wstring& arguments, std::function<int(const std::wstring&)> answer,
                const char* fault = nullptr) {
    // The fault variable is set only around CreateProcessW, so the child inherits it but this
    // process does not keep it; a null fault removes the variable.
    SetEnvironmentVariableA("ZELTO_FAULT", fault);
    const std::wstring exe = (install_ / "Updater.exe").wstring();
    // CreateProcessW may write into its command line buffer, hence a mutable string passed through
    // data().
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    RunResult result;
    const BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        install_.wstring().c_str(), &startup, &process);
    SetEnvironmentVariableA("ZELTO_FAULT", nullptr);
    EXPECT_TRUE(started);
    if (!started) return result;
    // Up to 1200 waits of 50 ms, about a minute, each followed by a scan of the process's dialog
    // windows (class #32770) that records and answers every one showing text.
    for (int round = 0; round < 1200 && WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT; ++round) {
      for (HWND dialog : test::topLevelWindows(process.dwProcessId, L"#32770", true)) {
        const std::wstring text = dialogText(dialog);
        if (text.empty()) continue;
        result.messages.push_back(text);
        // Posting WM_COMMAND with a button id answers the box as that button would, and the 200 ms
        // pause gives the box time to close before the next scan.
        PostMessageW(dialog, WM_COMMAND, answer(text), 0);
        Sleep(200);
      }
    }
    // A process still running after all the rounds is killed with exit code 99.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
  }

  // Only the "Update now?" offer gets Yes or No; every other box is acknowledged with OK.
  static int yes(const std::wstring& text) { return text.find(L"Update now?") != std::wstring::npos ? IDYES : IDOK; }
  static int no(const std::wstring& text) { return text.find(L"Update now?") != std::wstring::npos ? IDNO : IDOK; }

  fs::path release_, install_, simulator_;
  std::map<std::string, Bytes> old_;
};

TEST_F(UpdaterProcess, AsksThenInstallsEveryChangedFile) {
  const auto endpoint = update::endpointOfThisBuild("updater");
  // The server's per-port counts of served files, read before and after the run, measure this
  // run's downloads alone.
  const auto before = update::servedFiles(endpoint);
  ASSERT_TRUE(before);
  auto result = run(L"", yes);
  // The description with its signature, then the four changed files, all over one port: the
  // secure one when its certificate is trusted.
  const auto after = update::servedFiles(endpoint);
  ASSERT_TRUE(after);
  const bool secure = update::securePortOfThisRun() == "trusted";
  // Six requests: the description, its signature and the four changed files.
  EXPECT_EQ(after->secure - before->secure, secure ? 6u : 0u);
  EXPECT_EQ(after->plain - before->plain, secure ? 0u : 6u);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(result.messages[0], L"Zelto 2.0.0.0 is available (you have 1.0.0.0). Update now?");
  EXPECT_EQ(result.messages[1], L"Zelto has been updated to version 2.0.0.0.");
  EXPECT_EQ(snapshot(), releaseFiles());
  EXPECT_EQ(leftovers(), 1u);  // the running Updater's own ".old", removed by the next run
  EXPECT_FALSE(fs::exists(install_ / "started.txt"));  // Zelto was not running: not started

  // A second run finds the version current and removes the first run's leftover ".old".
  auto again = run(L"", yes);
  EXPECT_EQ(again.messages, std::vector<std::wstring>{L"Your version of Zelto is already up to date."});
  EXPECT_EQ(leftovers(), 0u);
}

TEST_F(UpdaterProcess, StartedByZeltoItAsksNothingAndStartsZeltoAgain) {
  auto result = run(L"/fromzelto 4000000", no);  // a process that is long gone
  EXPECT_EQ(result.messages, std::vector<std::wstring>{L"Zelto has been updated to version 2.0.0.0."});
  EXPECT_EQ(snapshot(), releaseFiles());
  // Waits up to five seconds (100 times 50 ms) for the restarted Zelto.exe to write started.txt.
  for (int i = 0; i < 100 && !fs::exists(install_ / "started.txt"); ++i) Sleep(50);
  EXPECT_TRUE(fs::exists(install_ / "started.txt"));
}

TEST_F(UpdaterProcess, DecliningChangesNothing) {
  // Answering No ends the run after the one offer, with no file changed.
  auto result = run(L"", no);
  EXPECT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(snapshot(), old_);
}

TEST_F(UpdaterProcess, HostileServersChangeNothing) {
  // Each of these four hostilities acts at the check: a damaged or foreign-signed description is
  // not trusted, a flipped bit shows up as an unreachable server, and an older release offered
  // reads as up to date.
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"crlf", L"Zelto could not check for updates: the manifest is not trusted."},
      {"other-key", L"Zelto could not check for updates: the manifest is not trusted."},
      {"flipped-bit", L"Zelto could not check for updates: the server is unreachable."},
      {"rollback", L"Your version of Zelto is already up to date."},
  };
  for (const auto& [hostility, message] : cases) {
    setHostility(hostility);
    EXPECT_EQ(run(L"", yes).messages, std::vector<std::wstring>{message}) << hostility;
    EXPECT_EQ(snapshot(), old_) << hostility;
  }
  // These two corrupt the download instead, so the server stays honest for the check and turns
  // hostile only when the offer appears.
  for (const char* hostility : {"digest-differs", "larger-file"}) {
    setHostility("none");
    auto result = run(L"", [&](const std::wstring& text) {
      if (text.find(L"Update now?") != std::wstring::npos) setHostility(hostility);  // after the check
      return yes(text);
    });
    ASSERT_EQ(result.messages.size(), 2u) << hostility;
    EXPECT_EQ(result.messages[1], L"The update could not be downloaded, or what arrived did not match the update's "
                                  L"signed description. Zelto was not changed.");
    EXPECT_EQ(snapshot(), old_) << hostility;
  }
}

TEST_F(UpdaterProcess, ASecondUpdaterOnlySaysSo) {
  // Holds, with initial ownership, the named mutex that the Updater checks for another instance;
  // it is released only after the run.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Zelto.RI2004Divaza.Updater");
  auto result = run(L"", yes);
  CloseHandle(mutex);
  EXPECT_EQ(result.messages, std::vector<std::wstring>{L"The updater is already running."});
  EXPECT_EQ(snapshot(), old_);
}

// The run's file operations: 1-19 the start's recovery, 20-27 the copies written and read back,
// 28-36 the programs' renames, 37-39 the document's, 40-49 the leftovers deleted.
TEST_F(UpdaterProcess, AnInstallCutOffAnywhereLeavesAWorkingInstallation) {
  int cuts = 0;
  // Each cut is a file operation number from the map above and is passed to the Updater as the
  // install-cut fault.
  for (int cut : {24, 28, 31, 34, 37, 40, 44, 48}) {
    const std::string fault = "install-cut-" + std::to_string(cut);
    // Started as if by Zelto, the first run asks nothing, and the fault stops it at that
    // operation.
    auto first = run(L"/fromzelto 4000000", yes, fault.c_str());
    waitUntilDeletable(install_ / "Updater.exe.old");  // Wine lets go of a killed process's image late
    // The second run begins with recovery, and answering No keeps it from installing again, so the
    // checked state reflects recovery alone.
    auto second = run(L"", no);
    const auto now = snapshot();
    // Exit code 3 marks a run that the fault stopped, and the count after the loop expects it for
    // every cut.
    const bool wasCut = first.exitCode == 3;
    const bool programsNew = programsOf(now) == programsOf(releaseFiles());
    EXPECT_TRUE(programsNew || programsOf(now) == programsOf(old_)) << fault;
    for (const char* document : {"changelog.txt"}) {
      EXPECT_TRUE(now.at(document) == old_.at(document) || now.at(document) == releaseFiles().at(document)) << fault;
    }
    EXPECT_EQ(second.messages.size(), 1u) << fault;  // up to date, or the offer declined
    EXPECT_EQ(leftoverNames(), std::vector<std::string>{}) << fault << ", first run's exit code " << first.exitCode;
    // started.txt may remain from the first run starting Zelto, so it is removed before checking
    // that Zelto.exe itself still starts.
    fs::remove(install_ / "started.txt");
    run(L"", no);  // and the installation still runs: Zelto starts
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring zelto = (install_ / "Zelto.exe").wstring();
    ASSERT_TRUE(CreateProcessW(zelto.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << fault;
    // Gives the probe up to ten seconds to write started.txt and exit.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(fs::exists(install_ / "started.txt")) << fault;
    // The programs' renames are operations 28 to 36, so a cut from 37 on finds them all new; cut
    // 34, for example, falls inside the group, and recovery returns them to old.
    cuts += wasCut;
    EXPECT_EQ(programsNew, cut >= 37) << fault;  // new once the programs' group completed
    // Back to the old installation for the next cut.
    for (const auto& [name, bytes] : old_) {
      const fs::path target = name == "ZeltoFS9.dll" ? simulator_ / "Modules" / name : install_ / name;
      std::ofstream(target, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  EXPECT_EQ(cuts, 8);  // every chosen step was inside the run
}

}  // namespace
}  // namespace zelto::updater
