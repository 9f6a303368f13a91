// The camera effects in the air, end to end: the stand-in flies through calm air, turbulence, a
// stall with its buffet and break, and into slew, with the interior levels written into the
// aircraft's viewpoints.cam. The trace shows each effect where it belongs; with every level at
// 0 the same flight leaves the camera exactly where the faded-out effects leave it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_flight_win32.h"
#include "viewpoints/cam_file.h"

namespace zelto::e2e {
namespace {

// 100 kt at 40 m above the ground (low, where gusts are felt as bumps), 3 degrees of angle of
// attack; moderate gusts from 15 s to 19 s; slowed to 60 kt in calm air (the shake fading with the
// estimate of the gusts) and pulled to 15 degrees (the warning sounds from 14) from 29 s; the break
// at 34 s (the load comes off as the path drops); recovered; stronger gusts from 40 s (at 60 kt
// the aircraft feels less of them) and slew on at 44 s.
constexpr char kScenario[] =
    "0 flight 45.48 13.60 42 150\n"
    "0 speed 100\n"
    "0 alpha 3\n"
    "15 gusts 6 7\n"
    "19 gusts 0\n"
    "22 speed 60 2\n"
    "29 alpha 15 2\n"
    "34 climb -1500 0.8\n"
    "35 alpha 3 1\n"
    "36 climb 0 3\n"
    "40 gusts 9 7\n"
    "44 slew on\n";
constexpr double kCalmFrom = 11, kGusts = 15, kGustsEnd = 19, kSlowFrom = 27, kPullUp = 29, kBuffetFrom = 31.5,
                 kBreak = 34, kSlew = 44, kEnd = 49;

// The columns of the camera's pose in the view object.
constexpr const char* kPoseColumns[] = {"eye_x", "eye_y", "eye_z", "heading", "pitch", "bank", "zoom"};

EffectLevels levelsForTheTest(std::uint8_t level) {
  EffectLevels l;
  l[Effect::Inertia] = level;
  l[Effect::Stiffness] = 50;  // a factor, not a strength: 50 is neutral
  l[Effect::Turbulence] = level / 2;  // the designed strength: moderate gusts already swing the head
  l[Effect::StallBuffet] = level;
  l[Effect::StallJolt] = level;
  return l;  // no rumble, horizon hold, gaze hold or engine vibration: their shares would blur
}

void writeLevels(const Flight& flight, const EffectLevels& interior) {
  const std::filesystem::path presets = flight.dataFolder() / L"camera_presets" / L"socata_tb9";
  std::filesystem::create_directories(presets);
  ViewpointFile file;
  file.levelsPresent = true;
  file.levels[0] = interior;
  ASSERT_TRUE(writeCamFile((presets / L"viewpoints.cam").wstring(), file));
}

// Root mean square of the change from one row to the next (shaking, not drifting).
double shake(const testbed::TraceTable& t, const char* column, double from, double to) {
  double squares = 0;
  int n = 0;
  for (std::size_t i = t.rowAt(from) + 1; i < t.rows() && t.number(i, "t") <= to; ++i) {
    const double step = t.number(i, column) - t.number(i - 1, column);
    squares += step * step;
    ++n;
  }
  return n == 0 ? 0 : std::sqrt(squares / n);
}

// The largest distance of the column's value from `rest`, and the rows that differ from it.
struct Departure {
  double largest = 0;
  int rows = 0;
};
Departure departure(const testbed::TraceTable& t, const char* column, double rest, double from, double to) {
  Departure d;
  for (std::size_t i = t.rowAt(from); i < t.rows() && t.number(i, "t") <= to; ++i) {
    const double off = std::fabs(t.number(i, column) - rest);
    d.largest = std::max(d.largest, off);
    if (off != 0) ++d.rows;
  }
  return d;
}

// The mean of a column over a window: the slow part of the motion, without the buffet's ringing.
double mean(const testbed::TraceTable& t, const char* column, double from, double to) {
  double sum = 0;
  int n = 0;
  for (std::size_t i = t.rowAt(from); i < t.rows() && t.number(i, "t") <= to; ++i, ++n) sum += t.number(i, column);
  return n == 0 ? 0 : sum / n;
}

testbed::TraceTable fly(std::uint8_t level) {
  Flight flight({true, flightSettings(), kScenario});
  writeLevels(flight, levelsForTheTest(level));
  std::string failure;
  EXPECT_TRUE(flight.start(failure)) << failure;
  EXPECT_LT(flight.settledAt() + 1.5, kCalmFrom) << "Zelto settled too late for the scenario";
  EXPECT_TRUE(flight.waitUntilTraceTime(kEnd));
  return flight.trace();
}

// The same flight at full levels and at levels of 0, flown once for the suite.
class EndToEndAirEffects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    full_ = new testbed::TraceTable(fly(100));
    zero_ = new testbed::TraceTable(fly(0));
  }
  static void TearDownTestSuite() {
    delete full_;
    delete zero_;
  }
  static testbed::TraceTable* full_;
  static testbed::TraceTable* zero_;
};
testbed::TraceTable* EndToEndAirEffects::full_ = nullptr;
testbed::TraceTable* EndToEndAirEffects::zero_ = nullptr;

TEST_F(EndToEndAirEffects, TurbulenceStallAndSlewEachShowWhereTheyBelong) {
  const testbed::TraceTable& t = *full_;
  ASSERT_GT(t.rows(), 0u);
  // What the stand-in flew: the warning and the angle of attack in the buffet, the load coming
  // off at the break.
  EXPECT_EQ(0, t.number(t.rowAt(kCalmFrom + 1), "stall_warn"));
  EXPECT_EQ(1, t.number(t.rowAt(kBuffetFrom + 1), "stall_warn"));
  EXPECT_NEAR(15, t.number(t.rowAt(kBuffetFrom + 1), "alpha"), 0.5);
  double lowestG = 9;
  for (std::size_t i = t.rowAt(kBreak); i < t.rowAt(kBreak + 1); ++i) lowestG = std::min(lowestG, t.number(i, "g"));
  EXPECT_LT(lowestG, 0.3);

  // Calm air at cruise: the eye stands still. Turbulence shakes it.
  const double calm = shake(t, "pitch", kCalmFrom, kGusts - 0.1);
  const double gusty = shake(t, "pitch", kGusts + 1, kGustsEnd);
  EXPECT_LE(calm, 0.5);
  EXPECT_GT(gusty, 3.0) << "no turbulence";
  // The head nods and rocks by a few degrees at most; 2 s after the gusts it is within a degree
  // of rest, what shakes on fading with the estimate of the gusts: no offset hangs on.
  constexpr double kUnitsPerDegree = 65536.0 / 360;
  for (const char* column : {"pitch", "bank"}) {
    const double rest = mean(t, column, kCalmFrom, kGusts - 0.1);
    EXPECT_LT(departure(t, column, rest, kGusts, kGustsEnd).largest, 4 * kUnitsPerDegree) << column;
    EXPECT_LT(departure(t, column, rest, kGustsEnd + 2, kGustsEnd + 3).largest, kUnitsPerDegree) << column;
  }

  // Slowing down and pulling up in calm air below the warning: no buffet; past it: buffet.
  const double slow = shake(t, "pitch", kSlowFrom, kPullUp);
  const double buffet = shake(t, "pitch", kBuffetFrom, kBreak - 0.1);
  EXPECT_GT(buffet, 2 * slow + 2) << "no stall buffet";
  EXPECT_EQ(0, t.number(t.rowAt(kSlowFrom), "stall_warn"));

  // The break: the nose-down jolt and the load coming off move the eye well beyond the buffet's
  // ringing, as seen through its mean over a quarter second.
  const double beforeBreak = mean(t, "pitch", kBreak - 0.5, kBreak);
  double swing = 0;
  for (double at = kBreak; at < kBreak + 1; at += 0.05) {
    swing = std::max(swing, std::fabs(mean(t, "pitch", at, at + 0.25) - beforeBreak));
  }
  const double ringing = std::fabs(mean(t, "pitch", kBuffetFrom, kBuffetFrom + 0.25) - mean(t, "pitch", kBuffetFrom + 1, kBuffetFrom + 1.25));
  EXPECT_GT(swing, std::max(10.0, 3 * ringing)) << "no break";

  // Slew in turbulence: the shake fades over about a second, then the eye stands exactly where
  // the camera's own pose puts it.
  const std::size_t last = t.rows() - 1;
  EXPECT_GT(shake(t, "pitch", kSlew - 2.5, kSlew), 3.0) << "no turbulence before the slew";
  for (const char* column : kPoseColumns) {
    const double rest = t.number(last, column);
    EXPECT_EQ(0, departure(t, column, rest, kSlew + 1.3, kEnd).rows) << column << " after the fade";
  }
  const Departure fading = departure(t, "pitch", t.number(last, "pitch"), kSlew + 0.05, kSlew + 1.3);
  EXPECT_GT(fading.rows, 10) << "effects cut off instead of fading";
}

TEST_F(EndToEndAirEffects, LevelsOfZeroLeaveTheCameraAsAFlightWithoutEffects) {
  const testbed::TraceTable& t = *zero_;
  const testbed::TraceTable& faded = *full_;
  ASSERT_GT(t.rows(), 0u);
  ASSERT_GT(faded.rows(), 0u);
  // Through calm, turbulence, buffet, break and slew the pose stays exactly the camera's own,
  // the one the full levels come back to once slew has faded them out.
  for (const char* column : kPoseColumns) {
    const Departure d = departure(t, column, faded.number(faded.rows() - 1, column), kCalmFrom, kEnd);
    EXPECT_EQ(0, d.rows) << column << " moved by up to " << d.largest;
  }
}

}  // namespace
}  // namespace zelto::e2e
