#include "module/pose_snapshot.h"

#include <memory>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

void publish(ViewBlock& block, std::int64_t timestamp, double heading) {
  const std::uint32_t next = block.poseSequence + 1;
  block.poseBuffers[next % 2] = PoseRecord{};
  block.poseBuffers[next % 2].timestamp = timestamp;
  block.poseBuffers[next % 2].angles[0] = heading;
  block.poseSequence = next;
}

TEST(PoseReader, CopiesTheNewestPoseAndAgesItAtEachCall) {
  auto block = std::make_unique<ViewBlock>(initialViewBlock());
  PoseReader reader;
  PoseSnapshot snap;
  EXPECT_FALSE(reader.take(*block, 1000, 0.001, snap));  // never written

  publish(*block, 1000, 5);
  ASSERT_TRUE(reader.take(*block, 1100, 0.001, snap));
  EXPECT_EQ(5.0, snap.pose.angles[0]);
  EXPECT_DOUBLE_EQ(0.1, snap.ageSeconds);
  EXPECT_TRUE(snap.fresh);
  ASSERT_TRUE(reader.take(*block, 1260, 0.001, snap));
  EXPECT_DOUBLE_EQ(0.26, snap.ageSeconds);
  EXPECT_FALSE(snap.fresh);
  EXPECT_FALSE(reader.fresh(*block, 1260, 0.001));

  publish(*block, 1250, 7);
  ASSERT_TRUE(reader.take(*block, 1260, 0.001, snap));
  EXPECT_EQ(7.0, snap.pose.angles[0]);
  EXPECT_TRUE(reader.fresh(*block, 1260, 0.001));
}

TEST(PoseReader, KeepsItsCopyOnlyWhileTheSequenceStands) {
  auto block = std::make_unique<ViewBlock>(initialViewBlock());
  PoseReader reader;
  PoseSnapshot snap;
  publish(*block, 1000, 5);
  ASSERT_TRUE(reader.take(*block, 1000, 0.001, snap));
  // The buffer of the current sequence is never rewritten by the program; were it, the kept
  // copy would still be the one used.
  block->poseBuffers[1].angles[0] = 99;
  ASSERT_TRUE(reader.take(*block, 1000, 0.001, snap));
  EXPECT_EQ(5.0, snap.pose.angles[0]);
  // Another block, or the same sequence restarting from zero, is read afresh.
  auto other = std::make_unique<ViewBlock>(initialViewBlock());
  publish(*other, 1000, 11);
  ASSERT_TRUE(reader.take(*other, 1000, 0.001, snap));
  EXPECT_EQ(11.0, snap.pose.angles[0]);
  other->poseSequence = 0;
  EXPECT_FALSE(reader.take(*other, 1000, 0.001, snap));
}

}  // namespace
}  // namespace zelto::module
