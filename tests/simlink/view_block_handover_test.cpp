// The pose double buffer and both sequence locks, with the program and the module each on a busy
// thread of its own: no torn record is ever accepted, and fresh records keep arriving.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/view_block_module.h"
#include "simlink/view_block_link.h"
#include "tests/simlink/fake_process_memory.h"
#include "tests/simlink/records.h"

namespace zelto {
namespace {

using namespace zelto::testing;
using Clock = std::chrono::steady_clock;

// Any address serves, as long as the fake memory maps the block there and the link is pointed at
// the same one.
constexpr std::uint32_t kBlockAddress = 0x00A40000;
// One counter tick is a nanosecond, matching counterNow below, so ages in seconds convert back to
// ticks exactly.
constexpr double kSecondsPerTick = 1e-9;
constexpr auto kRunTime = std::chrono::seconds(2);
constexpr auto kRunTimeCap = std::chrono::seconds(30);  // a starved machine may need longer
// The run goes past kRunTime until each count (fresh poses, valid aircraft samples and ring
// samples) reaches this, or until the cap.
constexpr long kEnough = 1000;

const Clock::time_point gStart = Clock::now();
// Nanoseconds since the first use of the clock, plus 1, so every reading is at least 1.
std::int64_t counterNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - gStart).count() + 1;
}

// Checks that the checkers used below catch a mixed record; without this, zero torn counts in the
// hammer test would prove nothing.
TEST(ViewBlockHandOver, RecordCheckersSeeATornRecord) {
  PoseRecord torn = poseNumbered(1000);
  const PoseRecord other = poseNumbered(1001);
  std::memcpy(&torn.oscillators[4], &other.oscillators[4], sizeof(Oscillator));
  EXPECT_TRUE(isWholePose(poseNumbered(1000)));
  EXPECT_FALSE(isWholePose(torn));

  VariableSample sample{};
  sample.timestamp = 77;
  // Only the slots in kRingMask get values, each following timestamp * 47 + index, e.g. 77 * 47 +
  // 46 = 3665 for index 46; the rest stay 0.
  for (int i = 0; i < kVariableCount; ++i) sample.values[i] = (kRingMask >> i) & 1 ? 77.0 * 47 + i : 0;
  EXPECT_TRUE(isWholeVariableSample(sample, kRingMask));
  sample.values[46] = 78.0 * 47 + 46;
  EXPECT_FALSE(isWholeVariableSample(sample, kRingMask));
}

// The module's thread: reads the pose the program writes and publishes aircraft data and ring
// samples. Only freshPoses is atomic, since the program thread polls it while running; the other
// counters are read after join.
struct ModuleSide {
  std::atomic<bool> stop{false};
  long posesCopied = 0, tornPoses = 0, backwardPoses = 0;
  std::atomic<long> freshPoses{0};
  std::int64_t lastPose = 0;

  void run(ViewBlock& block) {
    NumberedSource source;
    VariableSampler sampler;
    sampler.setTarget(&block, &source, 1e6);  // a sample every 5 µs at most: the ring is overrun
    while (!stop.load()) {
      PoseRecord pose;
      if (readPose(block, pose)) take(pose);
      const std::int64_t t = counterNow();
      source.now = t;
      publishAircraft(block, aircraftAt(t), t, &sampler);
    }
    // One last read after stop, so lastPose ends as the last pose the program wrote.
    PoseRecord pose;
    if (readPose(block, pose)) take(pose);
  }
  // The pose's timestamp is its number; a repeated number is a re-read of the same buffer, not a
  // fresh pose.
  void take(const PoseRecord& pose) {
    ++posesCopied;
    if (!isWholePose(pose)) ++tornPoses;
    if (pose.timestamp < lastPose) ++backwardPoses;
    if (pose.timestamp != lastPose) ++freshPoses;
    lastPose = pose.timestamp;
  }
};

TEST(ViewBlockHandOver, NoTornRecordWhileBothSidesHammer) {
  auto block = std::make_unique<ViewBlock>(initialViewBlock());
  // The link reads nothing but the header unless the module status says Ready.
  setModuleStatus(*block, ModuleStatus::Ready);
  FakeProcessMemory memory;
  memory.map(kBlockAddress, block.get(), sizeof(ViewBlock));
  ViewBlockLink link;
  link.setProcess(&memory);
  link.setBlockAddress(kBlockAddress);
  ASSERT_EQ(LinkState::Ready, link.readHeader());

  ModuleSide module;
  std::thread moduleThread([&] { module.run(*block); });

  long posesWritten = 0, validAircraft = 0, tornAircraft = 0, tornStamps = 0;
  long samples = 0, tornSamples = 0, backwardSamples = 0;
  std::int64_t lastSample = -1;
  std::uint32_t cursor = 0;
  const auto start = Clock::now();
  auto enough = [&] {
    return module.freshPoses.load() >= kEnough && validAircraft >= kEnough && samples >= kEnough;
  };
  while (Clock::now() < start + kRunTime || (!enough() && Clock::now() < start + kRunTimeCap)) {
    // A pose counts only if writePose succeeds, so numbers run 1, 2, 3 without gaps.
    if (link.writePose(poseNumbered(posesWritten + 1))) ++posesWritten;

    const std::int64_t now = counterNow() + 500'000'000;  // 0.5 s ahead: ages stay positive
    const AircraftSample a = link.readAircraftSample(now, kSecondsPerTick);
    if (a.valid) {
      ++validAircraft;
      // The aircraft record carries its own time stamp scaled into the altitude, so t is recovered
      // from it, and the reported age must match now - t within one tick.
      const auto t = static_cast<std::int64_t>(a.altitudeMetres * 4096);
      const double stampError = std::fabs(static_cast<double>(now - t) - a.ageSeconds / kSecondsPerTick);
      if (!isWholeAircraftSample(a.latitudeDeg, a.longitudeDeg, a.altitudeMetres, a.headingUnits,
                                 a.pitchUnits, t)) {
        ++tornAircraft;
      }
      // Its time stamp belongs to it too (unless a long preemption put it past `now`: age 0).
      if (a.ageSeconds > 0 && stampError > 1) ++tornStamps;
    }
    // Ring samples must arrive with strictly rising timestamps and whole contents.
    link.readVariableSamples(cursor, [&](const VariableSample& s, std::uint64_t mask) {
      ++samples;
      if (!isWholeVariableSample(s, mask)) ++tornSamples;
      if (s.timestamp <= lastSample) ++backwardSamples;
      lastSample = s.timestamp;
    });
  }
  // The program stops writing before the module stops, so the module's final read sees the last
  // pose.
  module.stop = true;
  moduleThread.join();

  std::printf("poses written %ld, copied %ld, fresh %ld; aircraft %ld; samples %ld of %u\n",
              posesWritten, module.posesCopied, module.freshPoses.load(), validAircraft, samples,
              block->sampleCount);
  EXPECT_TRUE(link.isReady());
  EXPECT_EQ(0, module.tornPoses);
  EXPECT_EQ(0, module.backwardPoses);
  EXPECT_EQ(0, tornAircraft);
  EXPECT_EQ(0, tornStamps);
  EXPECT_EQ(0, tornSamples);
  EXPECT_EQ(0, backwardSamples);
  EXPECT_GE(module.freshPoses.load(), kEnough);
  EXPECT_EQ(posesWritten, module.lastPose);  // the last pose written is the one left to read
  EXPECT_GE(validAircraft, kEnough);
  EXPECT_GE(samples, kEnough);
  EXPECT_GT(block->sampleCount, static_cast<std::uint32_t>(samples));  // the ring was overrun
}

}  // namespace
}  // namespace zelto
