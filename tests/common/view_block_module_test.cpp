/*
 * Tests the module's side of the view block. The pose is read from whichever of two buffers the
 * sequence names. The aircraft is published under a counter that rises by two per publish. Menu
 * picks are packed with a counter. Publishing also drives a VariableSampler, which fills a 64-slot
 * ring from a VariableSource no faster than its interval allows.
 */
#include "common/view_block_module.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/sim_fixed_point.h"

namespace zelto {
namespace {

// Each test starts from a fresh copy of the initial image.
std::unique_ptr<ViewBlock> newBlock() { return std::make_unique<ViewBlock>(initialViewBlock()); }

TEST(ModuleBlock, NoPoseWhileTheSequenceIsZero) {
  auto block = newBlock();
  block->poseBuffers[0].timestamp = 11;
  block->poseBuffers[1].timestamp = 12;
  PoseRecord pose{};
  // Sequence 0 means nothing has been published yet, so no pose is returned even though both
  // buffers hold timestamps.
  EXPECT_FALSE(readPose(*block, pose));
}

TEST(ModuleBlock, ReadsTheBufferTheSequenceNames) {
  auto block = newBlock();
  block->poseBuffers[0].timestamp = 800;  // already written for pose 8, not yet published
  block->poseBuffers[1].timestamp = 700;
  // The sequence's parity picks the buffer: 7 reads buffer 1 and 8 reads buffer 0, so buffer 0 can
  // be filled ahead while 7 is still current.
  block->poseSequence = 7;
  PoseRecord pose{};
  ASSERT_TRUE(readPose(*block, pose));
  EXPECT_EQ(700, pose.timestamp);
  block->poseSequence = 8;
  ASSERT_TRUE(readPose(*block, pose));
  EXPECT_EQ(800, pose.timestamp);
}

TEST(ModuleBlock, PoseAgeInSeconds) {
  PoseRecord pose{};
  pose.timestamp = 1000;
  // Age is (now - timestamp) * seconds per tick: (1500 - 1000) * 0.001 = 0.5, and a timestamp
  // ahead of now gives -0.1, not clamped.
  EXPECT_DOUBLE_EQ(0.5, poseAge(pose, 1500, 0.001));
  EXPECT_DOUBLE_EQ(-0.1, poseAge(pose, 900, 0.001));
}

TEST(ModuleBlock, StatusWord) {
  auto block = newBlock();
  setModuleStatus(*block, ModuleStatus::Refused);
  EXPECT_EQ(2u, block->moduleStatus);
  setModuleStatus(*block, ModuleStatus::Off);
  EXPECT_EQ(0u, block->moduleStatus);
}

TEST(ModuleBlock, PublishesTheAircraftUnderItsSequenceLock) {
  auto block = newBlock();
  SimAircraftState state{};
  state.latitude = latitudeToSim(46.5);
  state.longitude = longitudeToSim(-120.25);
  state.altitude = altitudeToSim(812.5);
  state.heading = 0xC0000000u;  // three quarters of a turn = -16384
  state.pitch = 0x01000000u;    // 256 angle units
  // No sampler is passed, so only the aircraft fields change.
  publishAircraft(*block, state, 4242, nullptr);
  // Two per publish: 0 becomes 2, and the next publish makes it 4.
  EXPECT_EQ(2u, block->aircraftSequence);
  EXPECT_EQ(4242, block->aircraftTimestamp);
  EXPECT_NEAR(46.5, block->latitude, 1e-12);
  EXPECT_NEAR(-120.25, block->longitude, 1e-12);
  EXPECT_NEAR(812.5, block->altitude, 1e-9);
  // The angle's upper 16 bits are read as signed: 0xC0000000 is -2^30, / 65536 = -16384;
  // 0x01000000 / 65536 = 256.
  EXPECT_DOUBLE_EQ(-16384, block->heading);
  EXPECT_DOUBLE_EQ(256, block->pitch);
  publishAircraft(*block, state, 4243, nullptr);
  EXPECT_EQ(4u, block->aircraftSequence);
}

TEST(ModuleBlock, MenuPicksCountInTheUpperBits) {
  auto block = newBlock();
  recordMenuPick(*block, 4);
  const std::uint32_t first = block->menuViewCommand;
  recordMenuPick(*block, 4);
  // The low byte holds the view and the bits above count picks: 0x104 after the first pick of 4,
  // 0x204 after the second.
  EXPECT_EQ(0x104u, first);
  EXPECT_EQ(0x204u, block->menuViewCommand);
  block->menuViewCommand = 0xFFFFFF02u;  // the counter wraps within its 24 bits
  recordMenuPick(*block, 3);
  // Counter 0xFFFFFF plus one wraps to 0, and the view becomes 3.
  EXPECT_EQ(0x00000003u, block->menuViewCommand);
}

// Variables 0 and 46 resolve; each value is 1000 * index + the number of reads so far.
class CountingSource : public VariableSource {
 public:
  std::uint64_t resolveVariables() override {
    ++resolves;
    // Bit 50 lies past the table, so the sampler must drop it.
    return (std::uint64_t{1} << 0) | (std::uint64_t{1} << 46) | (std::uint64_t{1} << 50);
  }
  double readVariable(int index) override {
    ++reads;
    // The value encodes both the index and how many reads came before, so a slot shows which read
    // filled it.
    return 1000.0 * index + reads;
  }
  int resolves = 0;
  int reads = 0;
};

TEST(ModuleBlock, VariableSamplesAtMostEveryFiveMilliseconds) {
  auto block = newBlock();
  CountingSource source;
  VariableSampler sampler;
  sampler.offer(0);  // no target yet: nothing
  EXPECT_EQ(0u, block->sampleCount);
  // 1e6 ticks per second makes 5 ms equal to 5000 ticks.
  sampler.setTarget(block.get(), &source, 1e6);  // 5000 ticks apart at least
  // 100000 samples; 104999 is only 4999 later and is skipped; 105000 samples; 105001 is skipped;
  // 110000 samples: three in all.
  const std::int64_t offers[] = {100000, 104999, 105000, 105001, 110000};
  for (std::int64_t now : offers) publishAircraft(*block, SimAircraftState{}, now, &sampler);
  ASSERT_EQ(3u, block->sampleCount);
  // Resolved once, on the first sample, then reused.
  EXPECT_EQ(1, source.resolves);
  // Bit 50 lies beyond the table and is dropped.
  EXPECT_EQ((std::uint64_t{1} << 0) | (std::uint64_t{1} << 46), block->availableMask);
  const std::int64_t stored[] = {100000, 105000, 110000};
  for (std::uint32_t n = 0; n < 3; ++n) {
    const VariableSample& s = block->samples[n];
    EXPECT_EQ(2 * n + 2, s.sequence);
    EXPECT_EQ(stored[n], s.timestamp);
    EXPECT_EQ(0.0, s.values[1]);
    EXPECT_EQ(0.0, s.values[45]);
    // Each sample reads only variables 0 and 46, in that order, so the nth sample's second read is
    // read number 2n + 2; unresolved slots stay 0.
    EXPECT_EQ(46000.0 + 2 * n + 2, s.values[46]);
  }
  // Once the target is cleared, publishing no longer samples.
  sampler.clearTarget();
  publishAircraft(*block, SimAircraftState{}, 200000, &sampler);
  EXPECT_EQ(3u, block->sampleCount);
}

TEST(ModuleBlock, RingWrapsAfterSixtyFourSlots) {
  auto block = newBlock();
  CountingSource source;
  VariableSampler sampler;
  sampler.setTarget(block.get(), &source, 1000);  // 5 ticks apart
  // Seventy offers 5 ticks apart are all due, so each one is sampled.
  for (int i = 0; i < 70; ++i) sampler.offer(i * 5);
  EXPECT_EQ(70u, block->sampleCount);
  // Slot 69 % 64 = 5 now holds sample 69 at timestamp 345; slot 6 still holds sample 6, sequence
  // 14, because only samples 64 to 69 wrapped.
  EXPECT_EQ(2u * 69 + 2, block->samples[69 % 64].sequence);
  EXPECT_EQ(69 * 5, block->samples[5].timestamp);
  EXPECT_EQ(2u * 6 + 2, block->samples[6].sequence);
}

}  // namespace
}  // namespace zelto
