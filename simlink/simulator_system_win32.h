// The simulator link's operating-system adapter for Windows. Windows build only.
#pragma once

#include "simlink/simulator_system.h"

namespace zelto {

// Declares the Windows implementation of SimulatorSystem. The class overrides each interface
// method one for one and declares no fields of its own; the definitions are in
// simulator_system_win32.cpp.
class Win32SimulatorSystem final : public SimulatorSystem {
 public:
  bool listProcesses(std::vector<ProcessEntry>& out) override;
  std::unique_ptr<OpenedProcess> openProcess(std::uint32_t processId, std::uint32_t& error) override;
  SnapshotResult listModules(std::uint32_t processId, std::vector<ModuleEntry>& out) override;
  void listTopLevelWindows(std::vector<WindowEntry>& out) override;
  bool isWindow(std::uint32_t window) override;
  std::uint32_t foregroundWindow(std::uint32_t& processId) override;
  bool guiThreadFlags(std::uint32_t threadId, std::uint32_t& flags) override;
  std::uint32_t currentProcessId() override;
};

}  // namespace zelto
