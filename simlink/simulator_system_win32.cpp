/*
 * Turns each SimulatorSystem question into one Win32 call or one snapshot walk, and converts the
 * answers into the interface's plain types: window handles become 32-bit words, module bases
 * become 32-bit addresses, and Toolhelp entries become ProcessEntry and ModuleEntry values. The
 * list methods append to the caller's vector without clearing it first. Handles are closed on
 * every path: a Snapshot closes its handle when the method returns, and a Win32OpenedProcess
 * closes its process handle when destroyed, so the unique_ptr from openProcess decides how long
 * access lasts.
 */
#include "simlink/simulator_system_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include "common/sim_layout.h"
#include "simlink/process_memory_win32.h"

namespace zelto {
namespace {

// Handle words round-trip through uintptr_t, which loses nothing in a 32-bit process, and a 0 word
// maps to a null HWND, the interface's "none".
HWND toWindow(std::uint32_t window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
std::uint32_t fromWindow(HWND window) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

class Win32OpenedProcess final : public OpenedProcess {
 public:
  explicit Win32OpenedProcess(HANDLE process) : process_(process), memory_(process) {}
  // The destructor closes the handle passed to the constructor, and copying is deleted so that no
  // second object closes the same handle.
  ~Win32OpenedProcess() override { CloseHandle(process_); }
  Win32OpenedProcess(const Win32OpenedProcess&) = delete;
  Win32OpenedProcess& operator=(const Win32OpenedProcess&) = delete;

  bool read(std::uint32_t address, void* out, std::uint32_t size) override {
    return memory_.read(address, out, size);
  }
  bool write(std::uint32_t address, const void* data, std::uint32_t size) override {
    return memory_.write(address, data, size);
  }
  // A zero timeout makes this a poll: only WAIT_TIMEOUT means still running, while a signalled
  // handle and WAIT_FAILED both count as ended.
  bool hasEnded() override { return WaitForSingleObject(process_, 0) != WAIT_TIMEOUT; }

 private:
  HANDLE process_;
  Win32ProcessMemory memory_;
};

// Closes a Toolhelp snapshot on every path.
struct Snapshot {
  // Holds the raw result of CreateToolhelp32Snapshot, so a failed snapshot (INVALID_HANDLE_VALUE)
  // is never closed.
  HANDLE handle;
  ~Snapshot() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

// EnumWindows callback: the context is the caller's vector, and returning TRUE keeps the
// enumeration going over every top-level window.
BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
  auto* out = reinterpret_cast<std::vector<WindowEntry>*>(context);
  WindowEntry entry;
  entry.window = fromWindow(window);
  DWORD processId = 0;
  entry.threadId = GetWindowThreadProcessId(window, &processId);
  entry.processId = processId;
  // One extra character leaves room for the terminator; GetClassNameW truncates longer names, and
  // when it returns 0 the class name stays empty.
  wchar_t name[sim::kWindowClassReadChars + 1];
  const int length = GetClassNameW(window, name, sim::kWindowClassReadChars + 1);
  if (length > 0) entry.className.assign(name, static_cast<std::size_t>(length));
  out->push_back(std::move(entry));
  return TRUE;
}

}  // namespace

bool Win32SimulatorSystem::listProcesses(std::vector<ProcessEntry>& out) {
  Snapshot snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)};
  // Only a failed snapshot gives false; an empty walk, where Process32FirstW returns FALSE, still
  // gives true with nothing appended.
  if (snapshot.handle == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  // dwSize must be set before the First call, or Toolhelp rejects the structure.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.handle, &entry); more; more = Process32NextW(snapshot.handle, &entry)) {
    out.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  return true;
}

std::unique_ptr<OpenedProcess> Win32SimulatorSystem::openProcess(std::uint32_t processId, std::uint32_t& error) {
  HANDLE process = OpenProcess(sim::kProcessAccess, FALSE, processId);
  if (!process) {
    // GetLastError is read at once, before any other call can overwrite it.
    error = GetLastError();
    return nullptr;
  }
  return std::make_unique<Win32OpenedProcess>(process);
}

SnapshotResult Win32SimulatorSystem::listModules(std::uint32_t processId, std::vector<ModuleEntry>& out) {
  Snapshot snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId)};
  if (snapshot.handle == INVALID_HANDLE_VALUE) {
    // ERROR_BAD_LENGTH is kept apart from other failures so that the caller can retry, since a
    // later snapshot of the same process may succeed.
    return GetLastError() == ERROR_BAD_LENGTH ? SnapshotResult::BadLength : SnapshotResult::Failed;
  }
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot.handle, &entry); more; more = Module32NextW(snapshot.handle, &entry)) {
    // modBaseAddr is a pointer in the target process, cut to 32 bits to fit the interface's 32-bit
    // addresses.
    out.push_back({static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry.modBaseAddr)),
                   entry.modBaseSize, entry.szExePath});
  }
  return SnapshotResult::Ok;
}

void Win32SimulatorSystem::listTopLevelWindows(std::vector<WindowEntry>& out) {
  EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&out));
}

bool Win32SimulatorSystem::isWindow(std::uint32_t window) { return window != 0 && IsWindow(toWindow(window)); }

std::uint32_t Win32SimulatorSystem::foregroundWindow(std::uint32_t& processId) {
  HWND window = GetForegroundWindow();
  DWORD owner = 0;
  // With no foreground window the owner stays 0, so processId is 0 along with the returned window.
  if (window) GetWindowThreadProcessId(window, &owner);
  processId = owner;
  return fromWindow(window);
}

bool Win32SimulatorSystem::guiThreadFlags(std::uint32_t threadId, std::uint32_t& flags) {
  GUITHREADINFO info{};
  // cbSize must be set before the call; on failure `flags` is left untouched.
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(threadId, &info)) return false;
  flags = info.flags;
  return true;
}

std::uint32_t Win32SimulatorSystem::currentProcessId() { return GetCurrentProcessId(); }

}  // namespace zelto
