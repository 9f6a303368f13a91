// A scripted operating system for the simulator link: a process list, one process's memory and
// modules, top-level windows and the focus.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "simlink/simulator_system.h"
#include "tests/simlink/fake_process_memory.h"

namespace zelto::testing {

class FakeSimulatorSystem : public SimulatorSystem {
 public:
  // What the tests arrange.
  std::vector<ProcessEntry> processes;
  std::uint32_t openError = 0;  // non-zero: OpenProcess fails with it
  bool ended = false;           // the opened process has exited
  FakeProcessMemory memory;     // the opened process's address space
  std::vector<ModuleEntry> modules;
  std::deque<SnapshotResult> snapshotFailures;  // results before the snapshot works
  std::vector<WindowEntry> windows;
  std::uint32_t foreground = 0;
  std::uint32_t foregroundProcess = 0;
  std::uint32_t guiFlags = 0;
  bool guiFlagsOk = true;
  std::uint32_t selfProcessId = 777;

  // What the link did.
  int opens = 0;
  int snapshots = 0;

  bool listProcesses(std::vector<ProcessEntry>& out) override {
    out = processes;
    return true;
  }
  std::unique_ptr<OpenedProcess> openProcess(std::uint32_t, std::uint32_t& error) override {
    ++opens;
    if (openError) {
      error = openError;
      return nullptr;
    }
    return std::make_unique<Opened>(*this);
  }
  SnapshotResult listModules(std::uint32_t, std::vector<ModuleEntry>& out) override {
    ++snapshots;
    if (!snapshotFailures.empty()) {
      const SnapshotResult r = snapshotFailures.front();
      snapshotFailures.pop_front();
      return r;
    }
    out = modules;
    return SnapshotResult::Ok;
  }
  void listTopLevelWindows(std::vector<WindowEntry>& out) override { out = windows; }
  bool isWindow(std::uint32_t window) override {
    for (const WindowEntry& w : windows) {
      if (w.window == window) return true;
    }
    return false;
  }
  std::uint32_t foregroundWindow(std::uint32_t& processId) override {
    processId = foregroundProcess;
    return foreground;
  }
  bool guiThreadFlags(std::uint32_t, std::uint32_t& flags) override {
    flags = guiFlags;
    return guiFlagsOk;
  }
  std::uint32_t currentProcessId() override { return selfProcessId; }

 private:
  class Opened : public OpenedProcess {
   public:
    explicit Opened(FakeSimulatorSystem& system) : system_(system) {}
    bool read(std::uint32_t a, void* out, std::uint32_t n) override { return system_.memory.read(a, out, n); }
    bool write(std::uint32_t a, const void* d, std::uint32_t n) override { return system_.memory.write(a, d, n); }
    bool hasEnded() override { return system_.ended; }

   private:
    FakeSimulatorSystem& system_;
  };
};

}  // namespace zelto::testing
