// Zelto.exe's update flow under Wine against the reference update server on loopback
// (scripts/with-update-server.sh serving release 2.0.0.0; Zelto.exe is 1.0.0.0): Zelto runs from
// an installation in a temporary folder whose Updater.exe is a probe that writes down its command
// line. The test answers Zelto's questions with the keys a user presses.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/settings.h"
#include "resources/strings.h"
#include "tests/support/process_windows_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zelto_window_win32.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Returns the folder of the running test executable, where Zelto.exe and zelto_probe.exe must sit.
// GetModuleFileNameW returns the number of characters it wrote, so the wstring holds exactly the
// path.
fs::path binFolder() {
  wchar_t path[MAX_PATH];
  return fs::path(std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH))).parent_path();
}

// Reads in binary mode so the "\r\n" line ends that logHas matches are kept. A missing file yields
// an empty string.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZeltoUpdateFlow : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The server address reaches Zelto only through this environment variable, so the test stops
    // at once when it is unset.
    ASSERT_NE(std::getenv("ZELTO_UPDATE_SERVER"), nullptr) << "run through scripts/with-update-server.sh";
    install_ = folder_ / "Zelto";
    data_ = folder_ / "data";
    fs::create_directories(install_);
    fs::create_directories(data_);
    fs::copy_file(binFolder() / "Zelto.exe", install_ / "Zelto.exe");
    // The probe is installed under the name Updater.exe next to Zelto.exe, which is the path the
    // accepted-update test expects on the command line.
    fs::copy_file(binFolder() / "zelto_probe.exe", install_ / "Updater.exe");
    SettingsFlags settings = defaultSettings();
    settings[Setting::CheckForUpdates] = true;
    // Logging must be on: every logHas check reads the files Zelto writes under data/logs.
    settings[Setting::WriteLogs] = true;
    // The settings go into data_, the folder that startZelto hands to Zelto through
    // ZELTO_DATA_FOLDER.
    ASSERT_TRUE(saveSettings((data_ / "settings.dat").wstring(), settings));
  }
  void TearDown() override {
    // Tests that close Zelto themselves reset process_ to empty, so a handle is never closed twice
    // here.
    if (process_.hProcess) {
      // A Zelto still running after a failed assertion is killed with code 99, then waited for
      // before the temporary folder is torn down.
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 10000);
      CloseHandle(process_.hProcess);
    }
    TempFolderTest::TearDown();
  }

  // Starts the installed Zelto.exe and waits for its window.
  HWND startZelto() {
    // CreateProcessW is given a null environment, so the child inherits this variable from the
    // test process.
    SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", data_.wstring().c_str());
    const std::wstring exe = (install_ / "Zelto.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{sizeof startup};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
      return nullptr;
    }
    // Only the thread handle is released; the process handle stays in process_ for the waits and
    // TearDown.
    CloseHandle(process_.hThread);
    // Polls 400 times at up to 50 ms each, about 20 seconds, for a top-level window of Zelto's
    // class owned by this process. It gives up early with nullptr if Zelto exits first.
    for (int i = 0; i < 400; ++i) {
      const std::vector<HWND> found = test::topLevelWindows(process_.dwProcessId, test::kZeltoWindowClass, true);
      if (!found.empty()) return found.front();
      if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }
  // With the default 0 this is an instant check; otherwise it waits up to waitMs for Zelto to end.
  bool running(DWORD waitMs = 0) const { return WaitForSingleObject(process_.hProcess, waitMs) == WAIT_TIMEOUT; }
  // Zelto's exit code once it has ended within `waitMs`, STILL_ACTIVE while it runs: a crash at
  // exit shows here and nowhere else.
  DWORD exitCode(DWORD waitMs) const {
    // The code stays STILL_ACTIVE on a timeout, so ASSERT_EQ(0u, ...) fails both when Zelto hangs
    // and when it exits with a nonzero code.
    DWORD code = STILL_ACTIVE;
    if (!running(waitMs)) GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  std::string log() const {
    std::string text;
    // The result is empty until Zelto has created its logs folder.
    if (!fs::exists(data_ / "logs")) return text;
    for (const auto& file : fs::directory_iterator(data_ / "logs")) text += readText(file.path());
    return text;
  }
  // Matches whole log lines only. The text must follow "] " and end the line, so "Update declined"
  // does not match a longer line that merely begins with it.
  bool logHas(const std::string& line) const { return log().find("] " + line + "\r\n") != std::string::npos; }

  // The offer, read and answered.
  void answerOffer(test::MessageTrace& messages, HWND window, bool yes) {
    // Waits up to 30 seconds, which covers Zelto's round trip to the update server before the
    // offer appears.
    const std::optional<test::ShownMessage> offer = messages.next(std::chrono::seconds(30));
    ASSERT_TRUE(offer) << log();
    EXPECT_EQ(2, offer->kind) << "a question";
    // The offer text is string 4300 filled with the server's version first, then the running
    // version.
    EXPECT_EQ(formatString(4300, L"2.0.0.0", L"1.0.0.0"), offer->text);
    test::answerMessage(window, yes);
  }

  fs::path install_, data_;
  PROCESS_INFORMATION process_{};
};

TEST_F(ZeltoUpdateFlow, AcceptedTheUpdaterStartsFromZeltoAndZeltoCloses) {
  test::MessageTrace messages(folder_ / "messages.txt");
  HWND window = startZelto();
  ASSERT_TRUE(window);
  answerOffer(messages, window, true);
  ASSERT_EQ(0u, exitCode(20000)) << "Zelto closes for the update\n" << log();
  // The probe may write started.txt after Zelto has already exited, so this polls for up to 5
  // seconds.
  for (int i = 0; i < 100 && !fs::exists(install_ / "started.txt"); ++i) Sleep(50);
  // The expected text is the quoted updater path, then /fromzelto, then the process id of the
  // Zelto that started it.
  const std::string expected =
      "\"" + (install_ / "Updater.exe").string() + "\" /fromzelto " + std::to_string(process_.dwProcessId);
  EXPECT_EQ(expected, readText(install_ / "started.txt"));
  EXPECT_TRUE(logHas("Update check: Zelto 2.0.0.0 is newer")) << log();
  EXPECT_TRUE(logHas("Updater.exe started: Zelto closes")) << log();
  // No box other than the offer was shown.
  EXPECT_EQ(1u, messages.all().size());
}

TEST_F(ZeltoUpdateFlow, DeclinedOrWithoutTheUpdaterZeltoKeepsRunning) {
  const struct {
    const char* name;
    bool updaterPresent;
    bool accept;
    std::string line;
    unsigned errorText;  // 0: none
  } cases[] = {
      {"declined", true, false, "Update declined", 0},
      {"Updater.exe missing", false, true, "Updater.exe missing", 4304},
  };
  // Both cases share one installation, and Updater.exe stays removed once removed. The declined
  // case, which needs it, must therefore run first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.updaterPresent) fs::remove(install_ / "Updater.exe");
    // Clears the previous run's logs so that logHas sees only this run's lines.
    fs::remove_all(data_ / "logs");
    test::MessageTrace messages(folder_ / "messages.txt");
    HWND window = startZelto();
    ASSERT_TRUE(window);
    answerOffer(messages, window, c.accept);
    if (c.errorText) {
      const std::optional<test::ShownMessage> error = messages.next();
      ASSERT_TRUE(error) << log();
      EXPECT_EQ(3, error->kind);
      EXPECT_EQ(std::wstring(stringText(c.errorText)), error->text);
      test::answerMessage(window);
    }
    // The log line may be written after the answer, so this polls for up to 5 seconds.
    for (int i = 0; i < 100 && !logHas(c.line); ++i) Sleep(50);
    EXPECT_TRUE(logHas(c.line)) << log();
    // Waits a full second to show that Zelto did not exit shortly after the answer.
    EXPECT_TRUE(running(1000)) << "Zelto keeps running";
    EXPECT_FALSE(fs::exists(install_ / "started.txt"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, exitCode(20000));
    // The handle is released and process_ emptied, so the next case and TearDown start clean.
    CloseHandle(process_.hProcess);
    process_ = {};
  }
}

// With the simulator running Zelto asks to close it: No closes Zelto without updating (4302);
// Yes closes the simulator, then starts Updater.exe.
TEST_F(ZeltoUpdateFlow, WithTheSimulatorRunningZeltoAsksToCloseItFirst) {
  // Each pass deletes started.txt and the logs first, so the second pass cannot see the first
  // pass's results.
  for (bool closeSimulator : {false, true}) {
    SCOPED_TRACE(closeSimulator ? "FS closed" : "FS left running");
    fs::remove(install_ / "started.txt");
    fs::remove_all(data_ / "logs");
    testbed::StandInInstall simulator;  // with the module, so that Zelto does not close for its absence
    ASSERT_TRUE(simulator.ready());
    ASSERT_TRUE(simulator.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll"));
    ASSERT_TRUE(simulator.start(""));
    ASSERT_TRUE(simulator.mainWindow(20000));
    test::MessageTrace messages(folder_ / "messages.txt");
    HWND window = startZelto();
    ASSERT_TRUE(window);
    // Zelto must report the simulator and its module before the offer is answered; otherwise
    // string 4301 would not be asked.
    for (int i = 0; i < 200 && !logHas("FS flying, ZeltoFS9.dll active (error 0)"); ++i) Sleep(50);
    ASSERT_TRUE(logHas("FS flying, ZeltoFS9.dll active (error 0)")) << "Zelto sees the simulator\n" << log();
    answerOffer(messages, window, true);
    const std::optional<test::ShownMessage> question = messages.next();
    ASSERT_TRUE(question) << log();
    EXPECT_EQ(std::wstring(stringText(4301)), question->text);
    test::answerMessage(window, closeSimulator);
    if (!closeSimulator) {
      const std::optional<test::ShownMessage> notice = messages.next();
      ASSERT_TRUE(notice) << log();
      EXPECT_EQ(0, notice->kind) << "information";
      EXPECT_EQ(std::wstring(stringText(4302)), notice->text);
      test::answerMessage(window);
    }
    ASSERT_EQ(0u, exitCode(30000)) << "Zelto closes\n" << log();
    CloseHandle(process_.hProcess);
    process_ = {};
    if (closeSimulator) {
      EXPECT_TRUE(logHas("Update: closing FS")) << log();
      // With a zero wait, this checks that the simulator had already ended by the time Zelto
      // exited.
      EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(simulator.process(), 0)) << "the simulator has closed";
      for (int i = 0; i < 100 && !fs::exists(install_ / "started.txt"); ++i) Sleep(50);
      // Only the updater path and /fromzelto are checked, because process_ was reset and the
      // process id is gone.
      EXPECT_NE(readText(install_ / "started.txt").find("Updater.exe\" /fromzelto "), std::string::npos);
    } else {
      EXPECT_TRUE(logHas("Update: FS left running, so Zelto closes without updating")) << log();
      EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(simulator.process(), 0)) << "the simulator still runs";
      EXPECT_FALSE(fs::exists(install_ / "started.txt")) << "no update";
    }
  }
}

}  // namespace
}  // namespace zelto
