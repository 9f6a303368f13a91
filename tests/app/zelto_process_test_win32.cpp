// The real Zelto.exe under test switches: single instance, start-up failures and their
// messages, the start and stop log lines, and the exit codes. Each run gets its own data folder.
#include <windows.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/fault_injection.h"
#include "app/settings.h"
#include "common/whole_file.h"
#include "resources/strings.h"
#include "tests/support/process_windows_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zelto_window_win32.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr DWORD kDelayLoadFailure = 0xC06D007E;

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return (fs::path(path).parent_path() / name).wstring();
}


// One run of Zelto.exe; always ended by the time the object goes.
class ZeltoRun {
 public:
  ZeltoRun(const std::wstring& arguments, const std::wstring& dataFolder, const std::wstring& fault = L"") {
    SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", dataFolder.c_str());
    SetEnvironmentVariableW(L"ZELTO_FAULT", fault.empty() ? nullptr : fault.c_str());
    std::wstring commandLine = L"\"" + besideThisProgram(L"Zelto.exe") + L"\" " + arguments;
    STARTUPINFOW startup{sizeof startup};
    started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
    SetEnvironmentVariableW(L"ZELTO_FAULT", nullptr);
    if (started_) CloseHandle(process_.hThread);
  }
  ~ZeltoRun() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hProcess);
  }

  bool started() const { return started_; }

  // The exit code, or STILL_ACTIVE when it has not ended within `limit`.
  DWORD exitCode(std::chrono::milliseconds limit = 20s) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
      return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  // Waits for a window of the class to show; nullptr when the process ends first or time runs out.
  HWND waitForWindow(const wchar_t* className, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<HWND> found = test::topLevelWindows(process_.dwProcessId, className, true);
      if (!found.empty()) return found.front();
      if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }
  HWND waitForMainWindow() { return waitForWindow(test::kZeltoWindowClass); }
  HWND waitForMessageBox() { return waitForWindow(L"#32770"); }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

struct MessageBoxSeen {
  std::wstring text;
  std::wstring title;
  HWND owner = nullptr;
};

// Reads a message box and presses its OK button.
MessageBoxSeen dismiss(HWND box) {
  MessageBoxSeen seen;
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the message box's text control
  seen.text = text;
  GetWindowTextW(box, text, 1024);
  seen.title = text;
  seen.owner = GetWindow(box, GW_OWNER);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class ZeltoProcess : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    writeSettings(Setting::WriteLogs, true);
  }

  std::wstring data() const { return folder_.wstring(); }

  void writeSettings(Setting setting, bool on) {
    SettingsFlags flags = defaultSettings();
    flags[setting] = on;
    ASSERT_TRUE(saveSettings(path("settings.dat"), flags));
  }

  // The lines of every log in the data folder, time and thread prefixes cut off.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    if (!fs::exists(folder_ / "logs")) return lines;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_ / "logs")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::string content(std::istreambuf_iterator<char>(in), {});
      for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find("\r\n", start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        std::size_t message = line.find("] ");
        lines.push_back(message == std::string::npos ? line : line.substr(message + 2));
        start = end + 2;
      }
    }
    return lines;
  }

  // The window shows before start-up has finished: wait for the log to catch up.
  std::vector<std::string> waitForLogLine(const std::regex& line) const {
    const auto end = std::chrono::steady_clock::now() + 20s;
    std::vector<std::string> lines = logLines();
    while (countLines(lines, line) == 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(50ms);
      lines = logLines();
    }
    return lines;
  }

  static std::size_t countLines(const std::vector<std::string>& lines, const std::regex& line) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, line); });
  }
};

const std::regex kStartedLine(
    R"(Zelto started( by FS)? \(built [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\), Windows (Vista or later|XP), (elevated|not elevated))");
const std::regex kStartedByFsLine(R"(Zelto started by FS .*)");
const std::regex kStartUpError(R"(Start-up error: .*)");

// The line matching `line`, or "" when there is none.
std::string lineLike(const std::vector<std::string>& lines, const std::regex& line) {
  for (const std::string& l : lines)
    if (std::regex_match(l, line)) return l;
  return {};
}

TEST_F(ZeltoProcess, RunsUntilItsWindowClosesAndLogsStartAndStop) {
  ZeltoRun zelto(L"", data());
  ASSERT_TRUE(zelto.started());
  HWND window = zelto.waitForMainWindow();
  ASSERT_TRUE(window);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  EXPECT_EQ(L"Zelto", std::wstring(title));
  EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << "\"start on top\" is off";
  HMODULE image = LoadLibraryExW(besideThisProgram(L"Zelto.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(image);
  for (int icon : {107, 108})
    EXPECT_TRUE(LoadImageW(image, MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, 0)) << "icon " << icon;
  // The click of a mouse look: a short RIFF/WAVE sound of the project's own.
  HRSRC click = FindResourceW(image, MAKEINTRESOURCEW(174), L"WAVE");
  ASSERT_TRUE(click);
  const char* wave = static_cast<const char*>(LockResource(LoadResource(image, click)));
  ASSERT_TRUE(wave);
  EXPECT_EQ(std::string(wave, 4), "RIFF");
  EXPECT_EQ(std::string(wave + 8, 4), "WAVE");
  // DPI-aware, so that the hooks' physical pixels and the window calls agree on scaled displays.
  HRSRC manifest = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_TRUE(manifest);
  const char* text = static_cast<const char*>(LockResource(LoadResource(image, manifest)));
  ASSERT_TRUE(text);
  const std::string content(text, SizeofResource(image, manifest));
  EXPECT_NE(std::string::npos, content.find(">true</dpiAware>")) << content;
  EXPECT_NE(std::string::npos, content.find("level=\"asInvoker\"")) << content;
  FreeLibrary(image);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, zelto.exitCode());
  // Other threads log too; the start-up and shutdown lines keep their places.
  std::vector<std::string> lines = logLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines.front().starts_with("Zelto log, "));
  EXPECT_EQ(1u, countLines(lines, kStartedLine));
  EXPECT_EQ(0u, countLines(lines, kStartedByFsLine));
  EXPECT_EQ(0u, countLines(lines, kStartUpError));
  EXPECT_EQ("Zelto stopped", lines.back());
}

// The DLLs Zelto.exe names in its import table, lower case; empty when the image cannot be read.
std::vector<std::string> importedLibraries(const std::wstring& program) {
  std::vector<std::string> names;
  HMODULE image = LoadLibraryExW(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!image) return names;
  const auto* base = reinterpret_cast<const std::uint8_t*>(image);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       directory.VirtualAddress != 0 && entry->Name != 0; ++entry) {
    std::string name(reinterpret_cast<const char*>(base + entry->Name));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  FreeLibrary(image);
  return names;
}

// The loader looks for an imported DLL beside the program before any of Zelto's code runs, unless
// it is one of the system's known DLLs: everything else must be loaded later, from the system folder.
TEST(ZeltoImage, ImportsOnlyTheSystemsKnownDlls) {
  const std::vector<std::string> known{"advapi32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
                                       "ole32.dll",    "oleaut32.dll", "shell32.dll", "user32.dll"};
  const std::vector<std::string> imported = importedLibraries(besideThisProgram(L"Zelto.exe"));
  ASSERT_FALSE(imported.empty());
  for (const std::string& name : imported)
    EXPECT_NE(known.end(), std::find(known.begin(), known.end(), name)) << name << " is not a known DLL";
}

TEST_F(ZeltoProcess, StartOnTopPutsTheWindowAboveOthers) {
  writeSettings(Setting::StartOnTop, true);
  ZeltoRun zelto(L"", data());
  HWND window = zelto.waitForMainWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, zelto.exitCode());
}

// settings.dat stands as a folder: it cannot be read (the defaults and 4223) nor replaced. A
// setting switched on the settings page still applies ("write logs" opens the log), and the
// failed save is logged and shown with 4224.
TEST_F(ZeltoProcess, SettingThatCannotBeSavedStillAppliesAndTheUserIsTold) {
  fs::remove(folder_ / "settings.dat");
  fs::create_directory(folder_ / "settings.dat");
  test::MessageTrace messages(folder_ / "messages.txt");
  test::WindowLayout layout(folder_ / "layout.txt");
  ZeltoRun zelto(L"", data());
  HWND window = zelto.waitForMainWindow();
  ASSERT_TRUE(window);
  std::optional<test::ShownMessage> shown = messages.next();
  ASSERT_TRUE(shown);
  EXPECT_EQ(std::wstring(stringText(4223)), shown->text);
  EXPECT_EQ(1, shown->kind) << "a warning";
  test::answerMessage(window);
  const std::optional<POINT> settingsPage = layout.centre("page.3");
  const std::optional<POINT> writeLogs = layout.centre("setting." + std::to_string(static_cast<int>(Setting::WriteLogs)));
  ASSERT_TRUE(settingsPage && writeLogs);
  test::postClick(window, *settingsPage);
  test::postClick(window, *writeLogs);
  shown = messages.next();
  ASSERT_TRUE(shown);
  EXPECT_EQ(std::wstring(stringText(4224)), shown->text);
  test::answerMessage(window);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, zelto.exitCode());
  const std::vector<std::string> lines = logLines();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "settings.dat could not be saved"));
  EXPECT_TRUE(fs::is_directory(folder_ / "settings.dat"));
}

// "Minimise to the tray": minimised, the window hides behind a tray icon; a click on the icon
// brings it back; Explorer's restart (TaskbarCreated) finds it still there.
TEST_F(ZeltoProcess, MinimisedItWaitsInTheTrayAndTheIconBringsItBack) {
  SettingsFlags flags = defaultSettings();
  flags[Setting::WriteLogs] = true;
  flags[Setting::MinimiseToTray] = true;
  flags[Setting::CheckForUpdates] = false;
  ASSERT_TRUE(saveSettings(path("settings.dat"), flags));
  ZeltoRun zelto(L"", data());
  HWND window = zelto.waitForMainWindow();
  ASSERT_TRUE(window);
  ShowWindow(window, SW_MINIMIZE);
  for (int i = 0; i < 100 && IsWindowVisible(window); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(IsWindowVisible(window)) << "hidden behind its tray icon";
  const std::vector<std::string> lines = waitForLogLine(std::regex("Minimised to the tray"));
  EXPECT_EQ(1u, countLines(lines, std::regex("Minimised to the tray")));
  PostMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  PostMessageW(window, WM_APP + 4, 1, WM_LBUTTONUP);
  for (int i = 0; i < 100 && !IsWindowVisible(window); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, zelto.exitCode());
}

TEST_F(ZeltoProcess, SecondInstanceExitsWithZeroAndSpeaksOnlyWhenTheUserStartedIt) {
  ZeltoRun first(L"/autolaunch", data());
  ASSERT_TRUE(first.waitForMainWindow());
  const std::string started = lineLike(waitForLogLine(kStartedLine), kStartedLine);
  EXPECT_TRUE(std::regex_match(started, kStartedByFsLine)) << started;

  struct Case {
    const wchar_t* arguments;
    bool message;
  } cases[] = {{L"/autolaunch", false}, {L"--from=fs/autolaunch2", false}, {L"", true}, {L"/AUTOLAUNCH", true}};
  for (const Case& c : cases) {
    ZeltoRun second(c.arguments, data());
    ASSERT_TRUE(second.started());
    if (c.message) {
      HWND box = second.waitForMessageBox();
      ASSERT_TRUE(box) << narrow(c.arguments);
      MessageBoxSeen seen = dismiss(box);
      EXPECT_EQ(L"Zelto is already running.", seen.text);
      EXPECT_EQ(L"Zelto", seen.title);
      EXPECT_EQ(nullptr, seen.owner);
    }
    EXPECT_EQ(0u, second.exitCode()) << narrow(c.arguments);
  }
  std::vector<std::string> lines = logLines();
  EXPECT_EQ(1u, countLines(lines, kStartedLine));  // the second instances never started
  EXPECT_EQ(0u, countLines(lines, kStartUpError));

  PostMessageW(first.waitForMainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, first.exitCode());
}

TEST_F(ZeltoProcess, FailingStartUpStepShowsItsMessageAndExitsWithOne) {
  struct Case {
    const wchar_t* fault;
    unsigned messageId;
    bool windowOwnsMessage;
  } cases[] = {
      {L"gdiplus", 202, false},
      {L"main-window", 202, false},
      {L"cursor-hider", 205, true},
      {L"hooks", 203, true},
      {L"controller-thread", 206, true},
      {L"camera-thread", 204, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ / "logs");
    test::MessageTrace messages(folder_ / "messages.txt");
    ZeltoRun zelto(L"", data(), c.fault);
    const std::wstring expected = formatString(c.messageId, static_cast<unsigned long>(kInjectedFaultError));
    if (c.windowOwnsMessage) {  // in the main window
      HWND window = zelto.waitForMainWindow();
      ASSERT_TRUE(window) << narrow(c.fault);
      const std::optional<test::ShownMessage> shown = messages.next();
      ASSERT_TRUE(shown) << narrow(c.fault);
      EXPECT_EQ(expected, shown->text) << narrow(c.fault);
      EXPECT_EQ(3, shown->kind) << "an error";
      test::answerMessage(window);
    } else {  // a message box of its own
      HWND box = zelto.waitForMessageBox();
      ASSERT_TRUE(box) << narrow(c.fault);
      MessageBoxSeen seen = dismiss(box);
      EXPECT_EQ(expected, seen.text) << narrow(c.fault);
      EXPECT_EQ(nullptr, seen.owner) << narrow(c.fault);
    }
    EXPECT_EQ(1u, zelto.exitCode()) << narrow(c.fault);

    // The log is open only once the main window has read the settings.
    std::vector<std::string> lines = logLines();
    if (c.windowOwnsMessage) {
      EXPECT_EQ("Start-up error: " + narrow(expected), lineLike(lines, kStartUpError));
      EXPECT_EQ(0u, countLines(lines, kStartedLine));
    } else {
      EXPECT_TRUE(lines.empty()) << narrow(c.fault);
    }
  }
}

TEST_F(ZeltoProcess, NotElevatedOnVistaOrLaterIsRefused) {
  ZeltoRun zelto(L"", data(), L"not-elevated");
  HWND box = zelto.waitForMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(std::wstring(stringText(201)), dismiss(box).text);
  EXPECT_EQ(1u, zelto.exitCode());
  EXPECT_TRUE(logLines().empty());  // refused before the main window read the settings
}

TEST_F(ZeltoProcess, MissingGdiplusEndsTheProgramWithTheDelayLoadFailure) {
  ZeltoRun zelto(L"", data(), L"gdiplus-library");
  EXPECT_EQ(kDelayLoadFailure, zelto.exitCode());
}

// settings.dat as written by hand: magic, version, record count, then (index, value) records.
std::vector<std::uint8_t> craftedSettings(std::uint32_t version, std::initializer_list<std::pair<int, int>> records,
                                          std::initializer_list<std::uint8_t> tail = {}) {
  std::vector<std::uint8_t> bytes{'Z', 'E', 'L', 'T', 'O', 'S', 'E', 'T'};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(version);
  u32(static_cast<std::uint32_t>(records.size()));
  for (const auto& [index, value] : records) {
    bytes.push_back(static_cast<std::uint8_t>(index));
    bytes.push_back(static_cast<std::uint8_t>(index >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  bytes.insert(bytes.end(), tail);
  return bytes;
}

// Crafted files in the data folder: read ones apply (here "write logs" on, so the log shows the
// start), unreadable ones warn and give the defaults (no log); none of them is rewritten.
TEST_F(ZeltoProcess, CraftedFilesGiveTheirSettingsOrTheDefaultsWithAWarningAndStayUntouched) {
  constexpr int kWriteLogs = static_cast<int>(Setting::WriteLogs);
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;
    unsigned warningId;  // 0: read without a warning
  } cases[] = {
      {"valid", "settings.dat", craftedSettings(1, {{kWriteLogs, 1}}), 0},
      {"index 13 skipped", "settings.dat", craftedSettings(1, {{13, 1}, {kWriteLogs, 1}}), 0},
      {"version 2", "settings.dat", craftedSettings(2, {{kWriteLogs, 1}}), 4223},
      {"value 2", "settings.dat", craftedSettings(1, {{kWriteLogs, 1}, {0, 2}}), 4223},
      {"an extra byte", "settings.dat", craftedSettings(1, {{kWriteLogs, 1}}, {0}), 4223},
      {"keys.bind", "keys.bind", {'Z', 'E', 'L', 'T', 'O', 'K', 'E', 'Y', 9, 0, 0, 0}, 968},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "logs");
    if (c.file != std::string("settings.dat")) writeSettings(Setting::WriteLogs, true);
    ASSERT_TRUE(writeFileAtomically(path(c.file), c.bytes));
    test::MessageTrace messages(folder_ / "messages.txt");
    ZeltoRun zelto(L"", data());
    HWND window = zelto.waitForMainWindow();
    ASSERT_TRUE(window);
    if (c.warningId != 0) {
      const std::optional<test::ShownMessage> shown = messages.next();
      ASSERT_TRUE(shown);
      EXPECT_EQ(std::wstring(stringText(c.warningId)), shown->text);
      test::answerMessage(window);
    }
    const bool logsOn = c.warningId != 4223;  // the defaults write no log
    if (logsOn) {
      EXPECT_NE("", lineLike(waitForLogLine(kStartedLine), kStartedLine)) << "the file's settings apply";
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, zelto.exitCode());
    if (!logsOn) {
      EXPECT_TRUE(logLines().empty()) << "the defaults apply";
    }
    EXPECT_EQ(messages.all().size(), c.warningId != 0 ? 1u : 0u) << "no other message";
    std::vector<std::uint8_t> after;
    ASSERT_EQ(FileReadStatus::Read, readWholeFile(path(c.file), 1024, after));
    EXPECT_EQ(c.bytes, after);
    fs::remove(folder_ / c.file);
  }
}

// Wine reports the Windows version it is told to per program; nothing else can run Zelto on XP
// here. The setting is removed again whatever happens.
class WineReportsXpToZelto {
 public:
  WineReportsXpToZelto() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    underWine_ = ntdll && GetProcAddress(ntdll, "wine_get_version");
    if (underWine_)
      set_ = RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Version", REG_SZ, L"winxp", sizeof L"winxp") == ERROR_SUCCESS;
  }
  ~WineReportsXpToZelto() {
    if (set_) RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  }
  bool underWine() const { return underWine_; }
  bool set() const { return set_; }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Wine\\AppDefaults\\Zelto.exe";
  bool underWine_ = false;
  bool set_ = false;
};

TEST_F(ZeltoProcess, OnXpNoElevationIsAskedAndTheLogSaysSo) {
  WineReportsXpToZelto xp;
  if (!xp.underWine()) GTEST_SKIP() << "needs Wine to report Windows XP";
  ASSERT_TRUE(xp.set());
  ZeltoRun zelto(L"", data(), L"not-elevated");  // a refusal would show if the check ran
  HWND window = zelto.waitForMainWindow();
  ASSERT_TRUE(window);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, zelto.exitCode());
  const std::string started = lineLike(logLines(), kStartedLine);
  EXPECT_TRUE(started.ends_with("Windows XP, not elevated")) << started;
}

}  // namespace
}  // namespace zelto
