#include "tests/e2e/e2e_flight_win32.h"

#include <tlhelp32.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/process_names.h"
#include "common/whole_file.h"
#include "testbed/app/input_injection_win32.h"
#include "testbed/core/standin_layout.h"
#include "tests/support/process_windows_win32.h"

namespace zelto::e2e {
namespace fs = std::filesystem;
namespace {

constexpr DWORD kStartBoundMs = 60000;     // a loaded machine may take long to start Wine programs
// Measured from the last time the trace time advanced, not from the start of a wait.
constexpr DWORD kTraceBoundMs = 30000;     // the trace may not stall longer than this
constexpr DWORD kProcessEndBoundMs = 20000;
using test::kZeltoWindowClass;
constexpr wchar_t kZeltoExecutable[] = L"Zelto.exe";

// GetModuleFileNameW with a null module gives this test executable's path, so `name` is looked up
// in the test's own folder.
fs::path besideThisTest(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, n)).parent_path() / name;
}

// The launch marker: the program's full path as UTF-16LE, no byte-order mark, no terminator.
std::vector<std::uint8_t> launchMarkerBytes(const std::wstring& programPath) {
  // Low byte first, then high byte, for each UTF-16 code unit; L'C' (0x0043) becomes 0x43, 0x00.
  std::vector<std::uint8_t> bytes;
  for (wchar_t c : programPath) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

// Binary mode keeps CR LF as written; a file that cannot be opened gives an empty string.
std::string readFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first matching window, or nullptr when the process has none of that class.
HWND topLevelWindow(DWORD processId, const wchar_t* className) {
  const std::vector<HWND> windows = test::topLevelWindows(processId, className, false);
  return windows.empty() ? nullptr : windows.front();
}

// Zelto.exe processes whose parent is `parentId` (0: any parent).
std::vector<DWORD> zeltoProcesses(DWORD parentId) {
  // A failed snapshot returns an empty list, which start reads as no Zelto running.
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    // Executable names are compared case-insensitively.
    if (_wcsicmp(entry.szExeFile, kZeltoExecutable) == 0 &&
        (parentId == 0 || entry.th32ParentProcessID == parentId)) {
      found.push_back(entry.th32ProcessID);
    }
  }
  CloseHandle(snapshot);
  return found;
}

// -1 when the wait times out or fails; otherwise the process's exit code.
int waitForExit(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

}  // namespace

// Waits at most 10 ms between drains, so it returns within about 10 ms of the deadline; with ms 0
// it drains the queue once.
void pumpMessages(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    // QS_ALLINPUT lets the wait end early as soon as a message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                              QS_ALLINPUT);
  }
}

// The defaults, with four flags overridden.
SettingsFlags flightSettings() {
  SettingsFlags flags = defaultSettings();
  flags[Setting::LaunchWithFs] = true;
  flags[Setting::WriteLogs] = true;
  flags[Setting::AskBeforeClosing] = false;
  flags[Setting::CheckForUpdates] = false;
  return flags;
}

Flight::Flight(const FlightSetup& setup) : setup_(setup) {
  dataFolder_ = install_.folder().parent_path() / L"data";
}

Flight::~Flight() {
  endZelto();
  if (install_.process() != nullptr && WaitForSingleObject(install_.process(), 0) == WAIT_TIMEOUT) {
    closeSimulator();
  }
  keepRecords();
  SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", nullptr);
}

// ZELTO_E2E_KEEP names a folder that receives each flight's trace and logs, for a look after
// a failure.
void Flight::keepRecords() const {
  wchar_t keep[MAX_PATH] = {};
  // An unset or empty variable keeps nothing.
  if (GetEnvironmentVariableW(L"ZELTO_E2E_KEEP", keep, MAX_PATH) == 0) return;
  // Shared by every Flight in the process, so folders are numbered flight-1, flight-2, and so on.
  static int flight = 0;
  const fs::path target = fs::path(keep) / (L"flight-" + std::to_wstring(++flight));
  // Errors are collected and ignored, so a missing file or log folder is simply not copied.
  std::error_code e;
  fs::create_directories(target, e);
  for (const wchar_t* name : {L"trace.csv", L"fs9.log", L"scenario.txt"}) {
    fs::copy_file(install_.folder() / name, target / name, fs::copy_options::overwrite_existing, e);
  }
  fs::copy(dataFolder_ / L"logs", target / L"logs", fs::copy_options::recursive | fs::copy_options::overwrite_existing, e);
}

bool Flight::start(std::string& failure) {
  if (!install_.ready()) {
    failure = "the stand-in could not be copied";
    return false;
  }
  // Parent 0 matches a Zelto.exe with any parent, so the flight refuses to start beside one.
  if (!zeltoProcesses(0).empty()) {
    failure = "a Zelto.exe from elsewhere is already running";
    return false;
  }
  std::error_code e;
  fs::create_directories(dataFolder_, e);
  // Settings are written before either process is started.
  if (!saveSettings((dataFolder_ / L"settings.dat").wstring(), setup_.settings)) {
    failure = "settings.dat could not be written";
    return false;
  }
  // Zelto started by the stand-in inherits this (the fault-injection build's data folder).
  SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", dataFolder_.c_str());
  layout_.emplace(dataFolder_ / L"layout.txt");
  if (setup_.withModule) {
    // The marker holds the full path of the Zelto.exe beside this test.
    const fs::path marker = install_.folder() / L"Modules" / kLaunchMarkerName;
    if (!install_.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll") ||
        !writeFileAtomically(marker.wstring(), launchMarkerBytes(besideThisTest(kZeltoExecutable).wstring()))) {
      failure = "the module or its launch marker could not be put in place";
      return false;
    }
  }
  if (!install_.start(setup_.scenario)) {
    failure = "fs9.exe did not start";
    return false;
  }
  simulatorWindow_ = install_.mainWindow(kStartBoundMs);
  if (simulatorWindow_ == nullptr) {
    failure = "the stand-in's window did not show\n" + install_.log();
    return false;
  }
  if (setup_.withModule ? !findZelto(kStartBoundMs) : !startZeltoAsUser()) {
    failure = setup_.withModule ? "the module did not start Zelto.exe\n" + install_.log()
                                : "Zelto.exe did not start";
    return false;
  }
  // This wait also gives up early when a Zelto process is known and has exited.
  if (!waitForLogLine("Flight up and settled", kStartBoundMs)) {
    failure = "Zelto did not report the flight settled\n" + logText();
    return false;
  }
  // Read after the log line was seen, so it is no earlier than the settling itself.
  settledAt_ = traceTime();
  if (!bringSimulatorToFront()) {
    failure = "the stand-in did not come to the front";
    return false;
  }
  return true;
}

bool Flight::findZelto(DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    const std::vector<DWORD> found = zeltoProcesses(install_.processId());
    if (!found.empty()) {
      zeltoId_ = found.front();
      zelto_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, zeltoId_);
      return zelto_ != nullptr;
    }
    if (WaitForSingleObject(install_.process(), 50) == WAIT_OBJECT_0) return false;
  }
  return false;
}

bool Flight::startZeltoAsUser() {
  const std::wstring program = besideThisTest(kZeltoExecutable).wstring();
  // The command line is a writable copy because CreateProcessW may modify it; the path is quoted
  // so that spaces survive.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // Only the process handle is kept; zelto_ then owns it until endZelto.
  CloseHandle(process.hThread);
  zelto_ = process.hProcess;
  zeltoId_ = process.dwProcessId;
  return true;
}

// zeltoId_ 0 means no Zelto has been found or started.
HWND Flight::zeltoWindow() const { return zeltoId_ ? topLevelWindow(zeltoId_, kZeltoWindowClass) : nullptr; }

bool Flight::zeltoRunning() const { return zelto_ != nullptr && WaitForSingleObject(zelto_, 0) == WAIT_TIMEOUT; }

int Flight::closeZelto() {
  if (zelto_ == nullptr) return -1;
  // Without a window nothing is posted, yet the full bound is still waited.
  if (HWND window = zeltoWindow()) PostMessageW(window, WM_CLOSE, 0, 0);
  return waitForExit(zelto_, kProcessEndBoundMs);
}

// Falls back to TerminateProcess when the graceful close does not end Zelto in time. The handle is
// closed and nulled, so later calls do nothing.
void Flight::endZelto() {
  if (zelto_ == nullptr) return;
  if (zeltoRunning() && closeZelto() == -1) {
    TerminateProcess(zelto_, 1);
    WaitForSingleObject(zelto_, kProcessEndBoundMs);
  }
  CloseHandle(zelto_);
  zelto_ = nullptr;
}

int Flight::closeSimulator() {
  PostMessageW(simulatorWindow_, WM_CLOSE, 0, 0);
  return install_.wait(kProcessEndBoundMs);
}

// Reads only the last 4096 bytes. A row still being written after the final line end is ignored:
// in "…\n12.5,…\n13.0,4" the result is 12.5.
double Flight::traceTime() const {
  std::ifstream in(install_.folder() / L"trace.csv", std::ios::binary | std::ios::ate);
  if (!in) return -1;
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  // The newest complete row: the text between the last two line ends (the header has no digit).
  const std::size_t last = tail.rfind('\n');
  // last 0 means the tail holds a single line end at its very start, so there is no row before it.
  if (last == std::string::npos || last == 0) return -1;
  const std::size_t begin = tail.rfind('\n', last - 1);
  const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
  const std::string row = tail.substr(start, last - start);
  // A header or partial row starts with no digit and yields -1, as does a row whose time starts
  // with '-'.
  if (row.empty() || row[0] < '0' || row[0] > '9') return -1;
  return std::strtod(row.c_str(), nullptr);
}

// The stall timer restarts whenever the time increases; an unreadable trace (-1) counts as no
// progress.
bool Flight::waitUntilTraceTime(double seconds, const std::function<void()>& eachPoll) {
  double last = traceTime();
  ULONGLONG progressed = GetTickCount64();
  while (last < seconds) {
    pumpMessages(10);
    if (eachPoll) eachPoll();
    const double now = traceTime();
    if (now > last) {
      last = now;
      progressed = GetTickCount64();
    } else if (GetTickCount64() - progressed > kTraceBoundMs) {
      return false;
    }
  }
  return true;
}

testbed::TraceTable Flight::trace() const {
  testbed::TraceTable table;
  table.load(install_.folder() / L"trace.csv");
  return table;
}

void Flight::sendKey(Key key, bool down) { testbed::sendKey(key.virtualKey, down, key.extended); }

// Seconds since the counter's origin, on the same scale as the trace's clock column.
double clockSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

// The clock is taken before the keys go out, and pressedAt after them. A stalled trace still
// reaches the release, because the wait's result is not checked. Releases run in reverse, so
// {kShift, kUpArrow} lets go of Up, then Shift.
Hold Flight::holdKeys(std::initializer_list<Key> keys, double seconds, const std::function<void()>& eachPoll) {
  const double pressedClock = clockSeconds();
  for (const Key& k : keys) sendKey(k, true);
  Hold hold{traceTime(), 0, pressedClock};
  waitUntilTraceTime(hold.pressedAt + seconds, eachPoll);
  hold.releasedAt = traceTime();
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) sendKey(*k, false);
  return hold;
}

void Flight::middleButton(bool down) { testbed::sendMouseButton(testbed::MouseButton::Middle, down); }
void Flight::moveMouse(int dx, int dy) { testbed::sendMouseMove(dx, dy); }
void Flight::turnWheel(int delta) { testbed::sendWheel(delta); }

// The stand-in's menu carries the resource's items under identifiers of its own.
void Flight::pickView(unsigned menuItem) {
  PostMessageW(simulatorWindow_, WM_COMMAND, MAKEWPARAM(menuItem + testbed::kRunTimeMenuIdOffset, 0), 0);
}

// Opens page 3, then clicks the setting's toggle, both as posted clicks. Nothing happens when the
// window, the layout or either control is missing.
void Flight::pickSetting(Setting setting) {
  HWND window = zeltoWindow();
  if (!window || !layout_) return;
  const std::optional<POINT> page = layout_->centre("page.3");
  const std::optional<POINT> toggle = layout_->centre("setting." + std::to_string(static_cast<int>(setting)));
  if (!page || !toggle) return;
  test::postClick(window, *page);
  test::postClick(window, *toggle);
}

namespace {

// Brings `window` to the front, on top of the others, with the pointer at `screen` over it.
bool bringToFrontWithPointer(HWND window, POINT screen) {
  // Up to 50 tries of about 20 ms each. Success needs the window in the foreground and also under
  // the pointer at its root, so a window covering that point counts as failure.
  for (int attempt = 0; attempt < 50; ++attempt) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    SetCursorPos(screen.x, screen.y);
    pumpMessages(20);
    if (GetForegroundWindow() == window && GetAncestor(WindowFromPoint(screen), GA_ROOT) == window) return true;
  }
  return false;
}

}  // namespace

// As the user's click on the picture does: the stand-in comes to the front and on top of the
// other windows (Zelto's own window opens over it), with the pointer over its picture.
bool Flight::bringSimulatorToFront() {
  RECT client{};
  GetClientRect(simulatorWindow_, &client);
  // The client-area centre, converted to screen coordinates.
  POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
  ClientToScreen(simulatorWindow_, &centre);
  return bringToFrontWithPointer(simulatorWindow_, centre);
}

bool Flight::clickInZelto(const std::string& control, int times) {
  HWND window = zeltoWindow();
  if (!window || !layout_) return false;
  std::optional<POINT> at = layout_->centre(control);
  if (!at) return false;
  // Layout positions are client coordinates; SendInput clicks land at the screen position of the
  // pointer.
  ClientToScreen(window, &*at);
  if (!bringToFrontWithPointer(window, *at)) return false;
  pumpMessages(100);  // the window takes the activation before the click
  INPUT click[2]{};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // Each round sends one down-and-up pair.
  for (int i = 0; i < times; ++i) SendInput(2, click, sizeof click[0]);  // 2: a double-click
  pumpMessages(100);
  return true;
}

void Flight::tapKey(Key key) {
  sendKey(key, true);
  sendKey(key, false);
  pumpMessages(30);
}

bool Flight::locateBlock() {
  // Located once and cached; a failed location is dropped, so the next call tries again.
  if (remote_) return true;
  remote_.emplace(install_.process(), install_.processId());
  if (remote_->locate()) return true;
  remote_.reset();
  return false;
}

bool Flight::writeBlock(std::uint32_t offset, const void* data, std::size_t size) {
  // `offset` counts from the block's start.
  return locateBlock() && remote_->write(remote_->blockAddress() + offset, data, size);
}

std::optional<POINT> Flight::zeltoControl(const std::string& name) const {
  HWND window = zeltoWindow();
  if (!window || !layout_) return std::nullopt;
  std::optional<POINT> at = layout_->centre(name);
  if (at) ClientToScreen(window, &*at);
  return at;
}

bool Flight::restartZeltoAsUser() {
  endZelto();
  zeltoId_ = 0;
  return startZeltoAsUser();
}

bool Flight::readView(std::uint32_t offset, void* out, std::size_t size) {
  if (!locateBlock()) return false;
  const std::uint32_t view = remote_->currentView();
  return view != 0 && remote_->read(view + offset, out, size);
}

bool Flight::readAircraftSample(GeoPosition& position) {
  if (!locateBlock()) return false;
  const std::uint32_t at = remote_->blockAddress() + block_offset::kAircraftSample;
  // The copy's layout has to match the sample as the module lays it out in the block.
  struct {
    std::uint32_t sequence;
    std::uint32_t reserved;
    std::int64_t timestamp;
    double latitude, longitude, altitude;
  } sample;
  // Sequence lock: copy the whole sample, then read the sequence again. A match with an even value
  // means no write overlapped the copy. Up to three tries; sequence 0 means no sample yet, giving
  // false though the position is filled.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::uint32_t after = 0;
    if (!remote_->read(at, &sample, sizeof sample) || !remote_->read(at, &after, sizeof after)) return false;
    if (sample.sequence == after && after % 2 == 0) {
      position = {sample.latitude, sample.longitude, sample.altitude};
      return after != 0;
    }
  }
  return false;
}

std::string Flight::logText() const {
  std::string text;
  std::error_code e;
  std::vector<fs::path> files;
  // A missing log folder yields no text; files are joined in sorted path order.
  for (const auto& entry : fs::directory_iterator(dataFolder_ / L"logs", e)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) text += readFileText(file);
  return text;
}

std::vector<std::string> Flight::logLines() const {
  std::vector<std::string> lines;
  std::istringstream in(logText());
  for (std::string line; std::getline(in, line);) {
    // Strips the CR of CR LF line ends, then drops everything up to and including the first "] ";
    // a line without one is kept whole.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t message = line.find("] ");
    lines.push_back(message == std::string::npos ? line : line.substr(message + 2));
  }
  return lines;
}

// Counts lines that start with `prefix`, so waitForLogLine matches prefixes, not whole lines.
std::size_t Flight::countLogLines(const std::string& prefix) const {
  const std::vector<std::string> lines = logLines();
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// Rereads every log file on each 50 ms poll, and fails at the deadline or as soon as a known Zelto
// has exited.
bool Flight::waitForLogLine(const std::string& line, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (countLogLines(line) == 0) {
    if (GetTickCount64() > end || (zelto_ != nullptr && !zeltoRunning())) return false;
    pumpMessages(50);
  }
  return true;
}

}  // namespace zelto::e2e
