// The view block's hand-over between two real processes: this test process hosts the block as the
// module does, and a peer process (view_block_peer.exe) plays the program through
// ReadProcessMemory and WriteProcessMemory.
#include <windows.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/performance_counter_win32.h"
#include "common/view_block_module.h"
#include "simlink/process_memory_win32.h"
#include "tests/simlink/records.h"

namespace zelto {
namespace {

using namespace zelto::testing;

// The block sits in static storage, so its address stays fixed for the whole test. The peer gets
// that address on its command line and reads and writes the block through this process's memory.
ViewBlock gBlock = initialViewBlock();

// Cuts this executable's path after its last backslash or slash and appends the name, so
// "C:\b\tests.exe" gives "C:\b\view_block_peer.exe". With no separator, npos + 1 is 0 and only the
// name is returned.
std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

// The peer in a job that kills it when this process lets go, whatever happens to the test.
class Peer {
 public:
  // The peer starts suspended so it joins the job before it runs any code. The job's kill-on-close
  // limit then ends it when job_ is closed, even if this process dies first. If no job can be
  // made, the peer still runs, just without that guard.
  bool start(const std::wstring& commandLine) {
    job_ = CreateJobObjectW(nullptr, nullptr);
    if (job_) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring line = commandLine;
    // CreateProcessW may write into the command-line buffer, so a modifiable copy is passed rather
    // than the const argument.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &si, &info_)) {
      return false;
    }
    if (job_) AssignProcessToJobObject(job_, info_.hProcess);
    ResumeThread(info_.hThread);
    return true;
  }
  bool running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  // A peer still running after the wait is terminated with code 99 and given up to 5 s to end. The
  // code stays 98 only if GetExitCodeProcess fails.
  DWORD waitExitCode(DWORD milliseconds) {
    if (WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    DWORD code = 98;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }
  ~Peer() {
    if (info_.hProcess) {
      if (running()) TerminateProcess(info_.hProcess, 97);
      WaitForSingleObject(info_.hProcess, 5000);
      CloseHandle(info_.hProcess);
      CloseHandle(info_.hThread);
    }
    if (job_) CloseHandle(job_);
  }

 private:
  HANDLE job_ = nullptr;
  PROCESS_INFORMATION info_{};
};

// This process plays the module: each pass copies out the pose the peer last wrote, then publishes
// a new aircraft sample stamped with the current tick.
TEST(ViewBlockProcesses, HandOverBetweenTwoProcesses) {
  LARGE_INTEGER frequency;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  NumberedSource source;
  VariableSampler sampler;
  sampler.setTarget(&gBlock, &source, static_cast<double>(frequency.QuadPart));
  setModuleStatus(gBlock, ModuleStatus::Ready);

  Peer peer;
  // The arguments are the quoted path, this process's id, the block address in decimal and 3
  // seconds of run time.
  const std::wstring commandLine = L"\"" + besideThisProgram(L"view_block_peer.exe") + L"\" " +
                                   std::to_wstring(GetCurrentProcessId()) + L" " +
                                   std::to_wstring(reinterpret_cast<std::uintptr_t>(&gBlock)) + L" 3";
  ASSERT_TRUE(peer.start(commandLine)) << GetLastError();

  long copied = 0, torn = 0, fresh = 0, backward = 0;
  std::int64_t last = 0;
  const std::int64_t start = counterNow();
  // The counter ticks frequency.QuadPart times per second, so this is 60 s from start.
  const std::int64_t cap = start + 60 * frequency.QuadPart;
  while (peer.running() && counterNow() < cap) {
    PoseRecord pose;
    if (readPose(gBlock, pose)) {
      ++copied;
      if (!isWholePose(pose)) ++torn;
      // Because last only changes when a pose is read, re-reading the same pose counts as copied
      // but not fresh. This is why copied must be at least fresh, and any drop in timestamp counts
      // as backward.
      if (pose.timestamp < last) ++backward;
      if (pose.timestamp != last) ++fresh;
      last = pose.timestamp;
    }
    const std::int64_t t = counterNow();
    // The source and the published aircraft sample share the same tick t.
    source.now = t;
    publishAircraft(gBlock, aircraftAt(t), t, &sampler);
  }
  // The peer exits with 0 only if its own reads were whole and numerous enough.
  EXPECT_EQ(0u, peer.waitExitCode(10000));
  EXPECT_EQ(0, torn);
  EXPECT_EQ(0, backward);
  EXPECT_GE(fresh, 100);
  EXPECT_GE(copied, fresh);
  // gBlock outlives the test, so its status is set back to Off.
  setModuleStatus(gBlock, ModuleStatus::Off);
}

// Transfers that cannot complete fail; a count short of the size is never success.
TEST(Win32ProcessMemory, TransfersSucceedWholeOrFail) {
  // One page is committed. The 64-byte transfers below end exactly at its last byte, and the
  // address is narrowed to the 32 bits the interface takes.
  unsigned char* pages = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(nullptr, pages);
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pages));
  Win32ProcessMemory memory(GetCurrentProcess());
  unsigned char buffer[64] = {1, 2, 3};
  unsigned char back[64] = {};
  EXPECT_TRUE(memory.write(address + 4096 - 64, buffer, 64));
  EXPECT_TRUE(memory.read(address + 4096 - 64, back, 64));
  EXPECT_EQ(3, back[2]);
  // The first 64 KiB of an address space are never mapped.
  EXPECT_FALSE(memory.read(0x1000, back, 64));
  EXPECT_FALSE(memory.write(0x1000, buffer, 64));
  // This range starts 32 bytes below 0x10000 in unmapped memory, so the read fails even though its
  // end reaches 0x10000.
  EXPECT_FALSE(memory.read(0x10000 - 32, back, 64));
  // With a null process handle, the transfer fails rather than succeeding.
  EXPECT_FALSE(Win32ProcessMemory(nullptr).read(address, back, 4));
  VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace zelto
