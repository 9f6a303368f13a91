// The view object's fields land at the offsets Zelto and the module read them from.
#include "testbed/core/view_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

namespace v = sim::view;

// Fills the whole view object buffer with 0xCD before initialise runs. Any field these tests read
// as zero or as a default must therefore have been written by initialise, not left over from the
// buffer.
class ViewObjectTest : public ::testing::Test {
 protected:
  ViewObjectTest() : bytes(kViewObjectSize, 0xCD), view(bytes.data()) { view.initialise(0x12345678); }
  template <typename T>
  T at(std::uint32_t offset) const {
    // Reads a field of type T at a byte offset, in the same way the other readers of the view
    // object reach their fields.
    return loadField<T>(bytes.data(), offset);
  }
  std::vector<std::uint8_t> bytes;
  ViewObject view;
};

// After initialise, the view is in cockpit mode at record 0, every zoom copy holds kDefaultZoom,
// and the zoom record holds the value passed to initialise.
TEST_F(ViewObjectTest, StartsInTheCockpitAt1xWithTheBaseEyePoints) {
  EXPECT_EQ(sim::kModeCockpit, at<std::uint32_t>(v::kMode));
  EXPECT_EQ(0u, at<std::uint32_t>(v::kRecordNumber));
  EXPECT_EQ(kDefaultZoom, at<std::uint16_t>(v::kZoom));
  EXPECT_EQ(kDefaultZoom, at<std::uint16_t>(v::kTowerZoom));
  EXPECT_EQ(kDefaultZoom, at<std::uint32_t>(v::kZoomWord));
  EXPECT_EQ(kDefaultZoom, at<std::uint16_t>(v::kRawZoom));
  EXPECT_EQ(kDefaultZoom, at<std::uint16_t>(v::kZoomReference));
  EXPECT_EQ(0x12345678u, at<std::uint32_t>(v::kZoomRecord));
  // Base eye offsets are three int16 per mode, so 6 bytes per mode. The extra +2 picks the second
  // component, which is the y value.
  EXPECT_EQ(kCockpitBaseEye[1], at<std::int16_t>(v::kBaseEyeOffsets + 6 * sim::kModeCockpit + 2));
  EXPECT_EQ(kSpotBaseEye[1], at<std::int16_t>(v::kBaseEyeOffsets + 6 * sim::kModeSpot + 2));
  // The matrix is 16 floats. Offset 0 is m[0][0], offset 60 is the 16th float (m[3][3]), and
  // offset 4 is m[0][1], so these three reads check the identity.
  EXPECT_EQ(1.0f, at<float>(v::kMatrix));            // identity
  EXPECT_EQ(1.0f, at<float>(v::kMatrix + 60));
  EXPECT_EQ(0.0f, at<float>(v::kMatrix + 4));
  EXPECT_EQ(0, at<std::int16_t>(v::kEyeOffset));
}

// The per-mode angle arrays are int16 indexed by mode, hence 2 * mode. The position is three int64
// at 8-byte steps, and 0x100000000 needs more than 32 bits, so it checks the full width is stored.
// 0xFFFFFFFF checks the attitude words are unsigned 32-bit.
TEST_F(ViewObjectTest, WritesEachFieldAtItsOffset) {
  view.setMode(sim::kModeSpot);
  view.setRecordNumber(7);
  view.setEyeOffset({-1, 2, -3});
  view.setAngles(sim::kModeSpot, {100, -200, 300});
  view.setPosition({-5, 6, 0x100000000ll});
  view.setAttitude({1, 2, 0xFFFFFFFFu});
  EXPECT_EQ(sim::kModeSpot, at<std::uint32_t>(v::kMode));
  EXPECT_EQ(7u, at<std::uint32_t>(v::kRecordNumber));
  EXPECT_EQ(-1, at<std::int16_t>(v::kEyeOffset));
  EXPECT_EQ(2, at<std::int16_t>(v::kEyeOffset + 2));
  EXPECT_EQ(-3, at<std::int16_t>(v::kEyeOffset + 4));
  EXPECT_EQ(100, at<std::int16_t>(v::kHeadings + 2 * sim::kModeSpot));
  EXPECT_EQ(-200, at<std::int16_t>(v::kPitches + 2 * sim::kModeSpot));
  EXPECT_EQ(300, at<std::int16_t>(v::kBanks + 2 * sim::kModeSpot));
  // setAngles writes only the slot of the mode it is given, so the cockpit heading stays at its
  // initial zero.
  EXPECT_EQ(0, at<std::int16_t>(v::kHeadings + 2 * sim::kModeCockpit));
  EXPECT_EQ(-5, at<std::int64_t>(v::kPosition));
  EXPECT_EQ(6, at<std::int64_t>(v::kPosition + 8));
  EXPECT_EQ(0x100000000ll, at<std::int64_t>(v::kPosition + 16));
  EXPECT_EQ(1u, at<std::uint32_t>(v::kPitchAngle));
  EXPECT_EQ(2u, at<std::uint32_t>(v::kBankAngle));
  EXPECT_EQ(0xFFFFFFFFu, at<std::uint32_t>(v::kHeadingAngle));
  EXPECT_EQ(300, view.angles(sim::kModeSpot).bank);
}

// In the cockpit, setZoom writes the u16 zoom and its u32 copy. In tower mode, zoom() reads the
// tower word and setZoom writes only that word, leaving the cockpit pair at 128.
TEST_F(ViewObjectTest, ZoomWordFollowsTheMode) {
  view.setZoom(128);  // cockpit: +46 and its u32 copy at +40
  EXPECT_EQ(128, at<std::uint16_t>(v::kZoom));
  EXPECT_EQ(128u, at<std::uint32_t>(v::kZoomWord));
  EXPECT_EQ(kDefaultZoom, at<std::uint16_t>(v::kTowerZoom));
  view.setMode(sim::kModeTower);
  EXPECT_EQ(kDefaultZoom, view.zoom());
  view.setZoom(32);
  EXPECT_EQ(32, at<std::uint16_t>(v::kTowerZoom));
  EXPECT_EQ(128, at<std::uint16_t>(v::kZoom));
  EXPECT_EQ(128u, at<std::uint32_t>(v::kZoomWord));
}

// kViewModeCount is one past the last mode. Comparing the whole buffer proves such writes touch no
// byte, and out-of-range reads, here mode 99, return zero.
TEST_F(ViewObjectTest, ModesBeyondTheArraysReadZeroAndWriteNothing) {
  const std::vector<std::uint8_t> before = bytes;
  view.setAngles(sim::kViewModeCount, {1, 1, 1});
  view.setBaseEyeOffset(sim::kViewModeCount, {1, 1, 1});
  EXPECT_EQ(before, bytes);
  EXPECT_EQ(0, view.angles(99).heading);
  EXPECT_EQ(0, view.baseEyeOffset(99).y);
}

}  // namespace
}  // namespace zelto::testbed
