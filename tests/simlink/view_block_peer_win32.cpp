// The program's side of the cross-process hand-over test: a separate process that opens the test
// process, writes poses into its view block and reads the aircraft sample and the variable ring,
// all through the real Win32 ProcessMemory.
//
// Usage: view_block_peer <host pid> <block address> <seconds>
// Exit code 0 when every record read was whole and enough of each arrived.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/performance_counter_win32.h"
#include "common/sim_layout.h"
#include "simlink/process_memory_win32.h"
#include "simlink/view_block_link.h"
#include "tests/simlink/records.h"

namespace {

using namespace zelto;
using namespace zelto::testing;

enum PeerExit {
  kOk = 0,
  kBadArguments = 10,
  kCannotOpen = 11,
  kNotReady = 12,
  kHostGone = 13,
  kTornAircraft = 14,
  kTornSample = 15,
  kTooFew = 16,
};

constexpr long kEnough = 100;

int run(DWORD hostPid, std::uint32_t blockAddress, double seconds) {
  HANDLE host = OpenProcess(sim::kProcessAccess, FALSE, hostPid);
  if (!host) return kCannotOpen;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const double secondsPerTick = 1.0 / static_cast<double>(frequency.QuadPart);

  Win32ProcessMemory memory(host);
  ViewBlockLink link;
  link.setProcess(&memory);
  link.setBlockAddress(blockAddress);
  if (link.readHeader() != LinkState::Ready) return kNotReady;

  long poses = 0, aircraft = 0, tornAircraft = 0, samples = 0, tornSamples = 0;
  std::uint32_t cursor = 0;
  const std::int64_t start = counterNow();
  auto elapsed = [&] { return (counterNow() - start) * secondsPerTick; };
  while (elapsed() < seconds || ((aircraft < kEnough || samples < kEnough) && elapsed() < 30)) {
    if (WaitForSingleObject(host, 0) != WAIT_TIMEOUT) return kHostGone;
    if (link.writePose(poseNumbered(poses + 1))) ++poses;
    const AircraftSample a = link.readAircraftSample(counterNow(), secondsPerTick);
    if (a.valid) {
      ++aircraft;
      const auto t = static_cast<std::int64_t>(a.altitudeMetres * 4096);
      if (!isWholeAircraftSample(a.latitudeDeg, a.longitudeDeg, a.altitudeMetres, a.headingUnits,
                                 a.pitchUnits, t)) {
        ++tornAircraft;
      }
    }
    link.readVariableSamples(cursor, [&](const VariableSample& s, std::uint64_t mask) {
      ++samples;
      if (!isWholeVariableSample(s, mask)) ++tornSamples;
    });
  }
  CloseHandle(host);
  std::printf("peer: %ld poses written, %ld aircraft samples (%ld torn), %ld ring samples (%ld torn)\n",
              poses, aircraft, tornAircraft, samples, tornSamples);
  if (tornAircraft) return kTornAircraft;
  if (tornSamples) return kTornSample;
  if (poses < kEnough || aircraft < kEnough || samples < kEnough) return kTooFew;
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return kBadArguments;
  const auto pid = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
  const auto address = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0));
  const double seconds = std::atof(argv[3]);
  return run(pid, address, seconds);
}
