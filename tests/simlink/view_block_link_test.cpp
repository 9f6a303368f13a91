/*
 * Tests ViewBlockLink against a ViewBlock mapped into FakeProcessMemory, covering these areas:
 * header classification, pose double buffering with its sequence, the aircraft record's sequence
 * lock with retries, the menu word, and the variable ring with its cursor. The fixture maps the
 * block and points the link at it; makeReady then sets the module status to Ready and reads the
 * header, because the link touches nothing else outside Ready. Fault and afterRead hooks, keyed on
 * block offsets, inject failed reads or writes and concurrent writes from the module. The offsets
 * used are 12 for the pose sequence, 16 for the pose buffers, 1184 for the aircraft copy and 1264
 * for ring slots of 392 bytes.
 */
#include "simlink/view_block_link.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/simlink/fake_process_memory.h"

namespace zelto {
namespace {

constexpr std::uint32_t kBlockAddress = 0x10020000;

class ViewBlockLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.map(kBlockAddress, block.get(), sizeof(ViewBlock));
    link.setProcess(&memory);
    link.setBlockAddress(kBlockAddress);
  }
  // readHeader also takes the block's pose sequence as the link's last one.
  void makeReady(std::uint32_t poseSequence = 0) {
    block->moduleStatus = 1;
    block->poseSequence = poseSequence;
    ASSERT_EQ(LinkState::Ready, link.readHeader());
  }
  // True for a write that starts at the given block offset.
  static bool isWriteTo(bool isWrite, std::uint32_t address, std::uint32_t offset) {
    return isWrite && address == kBlockAddress + offset;
  }

  std::unique_ptr<ViewBlock> block = std::make_unique<ViewBlock>(initialViewBlock());
  testing::FakeProcessMemory memory;
  ViewBlockLink link;
};

// Status 1 is Ready, 2 Refused, and 0 or an unknown value such as 7 is NotReady; an old version or
// another magic is WrongVersion. None of these cases forgets the block address.
TEST_F(ViewBlockLinkTest, HeaderClassification) {
  struct Case {
    std::uint32_t magic, version, status;
    LinkState state;
  } cases[] = {
      {kViewBlockMagic, 10, 1, LinkState::Ready},     {kViewBlockMagic, 10, 2, LinkState::Refused},
      {kViewBlockMagic, 10, 0, LinkState::NotReady},  {kViewBlockMagic, 10, 7, LinkState::NotReady},
      {kViewBlockMagic, 9, 1, LinkState::WrongVersion}, {0x5646584A, 10, 1, LinkState::WrongVersion},
  };
  for (const Case& c : cases) {
    block->magic = c.magic;
    block->version = c.version;
    block->moduleStatus = c.status;
    block->poseSequence = 41;
    EXPECT_EQ(c.state, link.readHeader()) << c.magic << " " << c.version << " " << c.status;
    EXPECT_EQ(kBlockAddress, link.blockAddress());
  }
  EXPECT_EQ(41u, link.lastPoseSequence());
}

// Every read faults, so the header read fails: the link drops to NotFound and clears the address,
// and stays NotFound after the fault is gone until an address is set again.
TEST_F(ViewBlockLinkTest, FailedHeaderReadForgetsTheAddress) {
  makeReady();
  memory.fault = [](bool, std::uint32_t, std::uint32_t) { return true; };
  EXPECT_EQ(LinkState::NotFound, link.readHeader());
  EXPECT_EQ(0u, link.blockAddress());
  memory.fault = nullptr;
  EXPECT_EQ(LinkState::NotFound, link.readHeader());  // nothing to read until it is found again
  link.setBlockAddress(kBlockAddress);
  EXPECT_EQ(LinkState::Ready, link.readHeader());
}

TEST_F(ViewBlockLinkTest, PoseGoesToTheOtherBufferThenTheSequence) {
  makeReady(7);
  PoseRecord pose{};
  pose.timestamp = 8000;
  std::vector<std::uint32_t> writes;
  memory.fault = [&](bool isWrite, std::uint32_t address, std::uint32_t size) {
    if (isWrite) writes.push_back(address - kBlockAddress), writes.push_back(size);
    return false;
  };
  ASSERT_TRUE(link.writePose(pose));
  // The 584-byte record goes to offset 16 first, and only then the 4-byte sequence at 12, so the
  // module never sees a new sequence before its record.
  EXPECT_EQ((std::vector<std::uint32_t>{16, 584, 12, 4}), writes);
  // From sequence 7, the new sequence 8 selects buffer 0 and 9 selects buffer 1: the buffer is the
  // new sequence modulo 2.
  EXPECT_EQ(8000, block->poseBuffers[0].timestamp);
  EXPECT_EQ(8u, block->poseSequence);
  EXPECT_EQ(8u, link.lastPoseSequence());
  pose.timestamp = 9000;
  ASSERT_TRUE(link.writePose(pose));
  EXPECT_EQ(9000, block->poseBuffers[1].timestamp);
  EXPECT_EQ(9u, block->poseSequence);
}

// A failed sequence write leaves lastPoseSequence at 7, and a failed record write leaves the
// sequence unwritten; the next success still moves it only to 8.
TEST_F(ViewBlockLinkTest, PoseNumberMovesOnlyWhenBothWritesComplete) {
  makeReady(7);
  PoseRecord pose{};
  memory.fault = [](bool isWrite, std::uint32_t address, std::uint32_t) {
    return isWriteTo(isWrite, address, 12);
  };
  EXPECT_FALSE(link.writePose(pose));
  EXPECT_EQ(7u, link.lastPoseSequence());
  memory.fault = [](bool isWrite, std::uint32_t address, std::uint32_t) {
    return isWriteTo(isWrite, address, 16);
  };
  EXPECT_FALSE(link.writePose(pose));
  EXPECT_EQ(7u, block->poseSequence);  // the sequence is not written after a failed record
  memory.fault = nullptr;
  EXPECT_TRUE(link.writePose(pose));
  EXPECT_EQ(8u, block->poseSequence);
}

// Outside Ready, each accessor returns false or invalid without reading or writing the block.
TEST_F(ViewBlockLinkTest, NothingButTheHeaderOutsideReady) {
  block->moduleStatus = 2;
  ASSERT_EQ(LinkState::Refused, link.readHeader());
  const int readsBefore = memory.reads;
  std::uint32_t word = 0, cursor = 0;
  EXPECT_FALSE(link.writePose(PoseRecord{}));
  EXPECT_FALSE(link.readAircraftSample(0, 1e-7).valid);
  EXPECT_FALSE(link.readMenuViewCommand(word));
  EXPECT_FALSE(link.readVariableSamples(cursor, [](const VariableSample&, std::uint64_t) {}));
  EXPECT_EQ(readsBefore, memory.reads);
  EXPECT_EQ(0, memory.writes);
}

// A sample is valid only with a non-zero even sequence and an age of at most 1 s; a future stamp
// gives age 0. For example, 8999 at 1 ms per tick is 1.001 s old. Its fields are copied whether
// valid or not.
TEST_F(ViewBlockLinkTest, AircraftSampleValidity) {
  makeReady();
  struct Case {
    std::uint32_t sequence;
    std::int64_t timestamp;  // now is 10000 at 1 ms per tick
    bool valid;
    double age;
  } cases[] = {
      {2, 9001, true, 0.999}, {2, 8999, false, 1.001}, {2, 10500, true, 0.0},
      {0, 10000, false, 0.0}, {6, 9990, true, 0.01},
  };
  for (const Case& c : cases) {
    block->aircraftSequence = c.sequence;
    block->aircraftTimestamp = c.timestamp;
    block->latitude = 45.5;
    block->heading = -123;
    const AircraftSample s = link.readAircraftSample(10000, 0.001);
    EXPECT_EQ(c.valid, s.valid) << c.sequence << " " << c.timestamp;
    EXPECT_NEAR(c.age, s.ageSeconds, 1e-12);
    EXPECT_EQ(45.5, s.latitudeDeg);
    EXPECT_EQ(-123, s.headingUnits);
  }
}

// An odd sequence means a write in progress; each of three tries copies the 80-byte record and
// re-reads the sequence, giving 6 reads.
TEST_F(ViewBlockLinkTest, AircraftSampleRetriesATornCopyThreeTimes) {
  makeReady();
  block->aircraftTimestamp = 10000;
  block->aircraftSequence = 5;  // the module is writing
  const int before = memory.reads;
  EXPECT_FALSE(link.readAircraftSample(10000, 0.001).valid);
  EXPECT_EQ(6, memory.reads - before);  // three copies, each with its re-read

  // The sequence moves between the copy and its re-read once, then holds.
  block->aircraftSequence = 4;
  int bumps = 1;
  // After the first copy the sequence changes from 4 to 6, so the re-read disagrees; the second
  // try sees 6 both times and is accepted.
  memory.afterRead = [&](std::uint32_t address, std::uint32_t size) {
    if (address == kBlockAddress + 1184 && size == 80 && bumps-- > 0) block->aircraftSequence = 6;
  };
  EXPECT_TRUE(link.readAircraftSample(10000, 0.001).valid);
  EXPECT_TRUE(link.isReady());
}

TEST_F(ViewBlockLinkTest, AFailedReadDropsTheLinkAndStopsRetrying) {
  makeReady();
  block->aircraftSequence = 2;
  // The 80-byte copy succeeds but the 4-byte sequence re-read fails: two reads, the link drops to
  // NotFound, and there is no retry.
  memory.fault = [](bool isWrite, std::uint32_t, std::uint32_t size) { return !isWrite && size == 4; };
  const int before = memory.reads;
  EXPECT_FALSE(link.readAircraftSample(0, 0.001).valid);
  EXPECT_EQ(2, memory.reads - before);
  EXPECT_EQ(LinkState::NotFound, link.state());
  EXPECT_EQ(kBlockAddress, link.blockAddress());  // only a failed header read forgets it
}

TEST_F(ViewBlockLinkTest, MenuViewCommandWord) {
  makeReady();
  block->menuViewCommand = 0x304;
  std::uint32_t word = 0;
  ASSERT_TRUE(link.readMenuViewCommand(word));
  EXPECT_EQ(0x304u, word);
}

// A tick reads the ring first: the aircraft sample and the menu word then come from the same
// copy, once each, and afterwards from reads of their own.
TEST_F(ViewBlockLinkTest, TheRingsCopyServesTheTicksAircraftSampleAndMenuWordOnce) {
  // readVariableSamples also takes one copy of the aircraft record and menu word, used by the next
  // aircraft read and the next menu read of the tick, even though the block has changed since.
  makeReady();
  block->aircraftSequence = 2;
  block->aircraftTimestamp = 10000;
  block->latitude = 45.5;
  block->menuViewCommand = 0x104;
  std::uint32_t cursor = 0, word = 0;
  const int before = memory.reads;
  ASSERT_TRUE(link.readVariableSamples(cursor, [](const VariableSample&, std::uint64_t) {}));
  block->latitude = 46.5;
  block->menuViewCommand = 0x204;
  EXPECT_EQ(45.5, link.readAircraftSample(10000, 0.001).latitudeDeg);
  ASSERT_TRUE(link.readMenuViewCommand(word));
  EXPECT_EQ(0x104u, word);
  EXPECT_EQ(2, memory.reads - before);  // the copy and its sequence read again

  EXPECT_EQ(46.5, link.readAircraftSample(10000, 0.001).latitudeDeg);
  ASSERT_TRUE(link.readMenuViewCommand(word));
  EXPECT_EQ(0x204u, word);
  EXPECT_EQ(4, memory.reads - before);  // the sample's own copy served the word as well

  // A copy torn on every try gives no sample, and the next tick tries afresh.
  block->aircraftSequence = 3;
  ASSERT_TRUE(link.readVariableSamples(cursor, [](const VariableSample&, std::uint64_t) {}));
  EXPECT_FALSE(link.readAircraftSample(10000, 0.001).valid);
  block->aircraftSequence = 4;
  ASSERT_TRUE(link.readVariableSamples(cursor, [](const VariableSample&, std::uint64_t) {}));
  EXPECT_TRUE(link.readAircraftSample(10000, 0.001).valid);
}

// Fills the ring as the module would have after `count` samples.
void fillRing(ViewBlock& block, std::uint32_t count) {
  // Sample n sits in slot n % 64 with sequence 2n + 2 (even, finished) and timestamp n; only the
  // newest 64 are written.
  block.sampleCount = count;
  block.availableMask = 0x5;
  for (std::uint32_t n = count > 64 ? count - 64 : 0; n < count; ++n) {
    VariableSample& slot = block.samples[n % 64];
    slot.sequence = 2 * n + 2;
    slot.timestamp = n;
  }
}

// Collects the timestamps, which are sample numbers, of what one ring read delivers, checking the
// mask each time.
std::vector<std::int64_t> delivered(ViewBlockLink& link, std::uint32_t& cursor) {
  std::vector<std::int64_t> numbers;
  link.readVariableSamples(cursor, [&](const VariableSample& s, std::uint64_t mask) {
    EXPECT_EQ(0x5u, mask);
    numbers.push_back(s.timestamp);
  });
  return numbers;
}

std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> r;
  for (std::int64_t n = from; n < to; ++n) r.push_back(n);
  return r;
}

// Each read delivers from max(cursor, count - 64), or from 0 when the cursor is past the count,
// and leaves the cursor at count. For example, count 200 with cursor 100 starts at 200 - 64 = 136.
TEST_F(ViewBlockLinkTest, RingCursorRules) {
  makeReady();
  struct Case {
    std::uint32_t count, cursor, from;
  } cases[] = {
      {200, 100, 136},  // more than 64 behind: the 64 newest
      {10, 20, 0},      // cursor beyond the count: the simulator restarted
      {10, 10, 10},     // nothing new
      {64, 0, 0},
      {65, 0, 1},
      {200, 199, 199},
  };
  for (const Case& c : cases) {
    fillRing(*block, c.count);
    std::uint32_t cursor = c.cursor;
    EXPECT_EQ(range(c.from, c.count), delivered(link, cursor)) << c.count << " " << c.cursor;
    EXPECT_EQ(c.count, cursor);
  }
}

TEST_F(ViewBlockLinkTest, RingSkipsTornAndOverwrittenSlotsForGood) {
  makeReady();
  fillRing(*block, 10);
  // Slot 3's odd sequence marks a write in progress, and slot 5's sequence belongs to sample 69;
  // both are skipped.
  block->samples[3].sequence = 2 * 3 + 1;    // being written
  block->samples[5].sequence = 2 * 69 + 2;   // already holds a later sample
  // Slot 7 is overwritten between its copy and the re-read of its sequence.
  memory.afterRead = [&](std::uint32_t address, std::uint32_t size) {
    // Slot 7 is overwritten after its copy; it is skipped too, and the cursor still reaches 10, so
    // no skipped slot is tried again.
    if (address == kBlockAddress + 1264 + 7 * 392 && size == 392) block->samples[7].sequence = 2 * 71 + 1;
  };
  std::uint32_t cursor = 0;
  EXPECT_EQ((std::vector<std::int64_t>{0, 1, 2, 4, 6, 8, 9}), delivered(link, cursor));
  EXPECT_EQ(10u, cursor);
}

TEST_F(ViewBlockLinkTest, RingReadFailureKeepsTheCursorAtTheFailedSample) {
  makeReady();
  fillRing(*block, 10);
  // Reading slot 4 fails, so samples 2 and 3 are delivered, the cursor stops at 4 for a later
  // retry, and the link drops to NotFound.
  memory.fault = [](bool, std::uint32_t address, std::uint32_t) {
    return address == kBlockAddress + 1264 + 4 * 392;
  };
  std::uint32_t cursor = 2;
  EXPECT_EQ((std::vector<std::int64_t>{2, 3}), delivered(link, cursor));
  EXPECT_EQ(4u, cursor);
  EXPECT_EQ(LinkState::NotFound, link.state());
}

}  // namespace
}  // namespace zelto
