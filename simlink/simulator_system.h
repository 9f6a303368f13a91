// What the simulator link needs of the operating system: processes, their modules, top-level
// windows and the focus. The Win32 adapter (simulator_system_win32.cpp) is Toolhelp snapshots,
// OpenProcess, EnumWindows, GetForegroundWindow and GetGUIThreadInfo; tests use a fake.
//
// Window handles travel as 32-bit words (the program is a 32-bit process), 0 meaning none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simlink/process_memory.h"

namespace zelto {

struct ProcessEntry {
  std::uint32_t processId = 0;
  std::wstring executable;  // file name only, as the snapshot gives it
};

struct ModuleEntry {
  std::uint32_t base = 0;
  std::uint32_t size = 0;
  std::wstring path;  // full path of the module's file
};

struct WindowEntry {
  std::uint32_t window = 0;
  std::uint32_t processId = 0;
  std::uint32_t threadId = 0;
  std::wstring className;  // at most 64 characters
};

enum class SnapshotResult { Ok, BadLength, Failed };

// An opened process: its memory, and whether it has ended. Closed when destroyed.
class OpenedProcess : public ProcessMemory {
 public:
  // Tests the process without waiting.
  virtual bool hasEnded() = 0;
};

class SimulatorSystem {
 public:
  virtual ~SimulatorSystem() = default;

  virtual bool listProcesses(std::vector<ProcessEntry>& out) = 0;
  // Opens with the simulator link's access rights; on failure null and the system error code.
  virtual std::unique_ptr<OpenedProcess> openProcess(std::uint32_t processId, std::uint32_t& error) = 0;
  // One module snapshot of the process, in its own order (the executable first).
  virtual SnapshotResult listModules(std::uint32_t processId, std::vector<ModuleEntry>& out) = 0;
  virtual void listTopLevelWindows(std::vector<WindowEntry>& out) = 0;
  virtual bool isWindow(std::uint32_t window) = 0;
  // The foreground window (0 for none) and the process that owns it.
  virtual std::uint32_t foregroundWindow(std::uint32_t& processId) = 0;
  // The GUI state flags of a thread (menu, move/size, pop-up menu, system menu modes...).
  virtual bool guiThreadFlags(std::uint32_t threadId, std::uint32_t& flags) = 0;
  virtual std::uint32_t currentProcessId() = 0;
};

}  // namespace zelto
