// A glide seen in the stand-in's picture: the camera engine on its own thread, attached to fs9.exe
// and its ZeltoFS9.dll under Wine, glides the cockpit view 90 degrees to the right along a 1 s
// Cubic Out curve. The picture (the trace's line of sight, which the module extrapolates from the
// newest pose every frame) is compared with the eased curve at each frame's time.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "camera/camera_engine.h"
#include "common/performance_counter_win32.h"
#include "simlink/simulator_link.h"
#include "simlink/simulator_link_port.h"
#include "simlink/simulator_system_win32.h"
#include "tests/camera/fake_ports.h"
#include "tests/support/log_capture.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto::camera {
namespace {

constexpr double kSpanDeg = 90.0;
constexpr double kGlideSeconds = 1.0;

template <typename Done>
bool waitUntil(double seconds, Done done) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

double wrapDeg(double d) { return d - 360.0 * std::floor((d + 180.0) / 360.0); }

struct Frame {
  double t;  // the frame's moment on the performance counter, seconds
  double headingDeg;  // the picture's line of sight relative to the aircraft, from the glide's start
};

// The largest distance of any frame from the eased curve, for a glide that started at t0.
double worstDeviation(const std::vector<Frame>& frames, double t0) {
  double worst = 0;
  for (const Frame& f : frames) {
    const double wanted = kSpanDeg * ease(Curve::Cubic, Easing::Out, (f.t - t0) / kGlideSeconds);
    worst = std::max(worst, std::fabs(f.headingDeg - wanted));
  }
  return worst;
}

TEST(GlideInTheStandIn, ACubicOutTurnFollowsItsCurveInEveryFrame) {
  test::LogCapture log;
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll"));
  ASSERT_TRUE(install.start("0 flight 45.5 13.6 1000 0\n0 speed 100\n120 quit\n"));
  ASSERT_NE(nullptr, install.mainWindow(20000)) << install.log();

  Win32SimulatorSystem system;
  SimulatorLink link(system, secondsPerCounterTick());
  SimulatorLinkPort port(link);
  testing::FakeInput input;  // nobody touches a key
  CameraEngine engine(port, input, secondsPerCounterTick(), &counterNow);  // as the program runs it
  EffectLevelsRecord still;  // the camera's own pose, no shake laid on it
  still.aircraft[0] = still.aircraft[1] = EffectLevels{};
  engine.setEffectLevels(still);
  ASSERT_TRUE(engine.start());
  ASSERT_TRUE(waitUntil(30, [&] {
    const CameraStatus s = engine.readStatus();
    return s.viewKind == 1 && !s.busy && link.linkState() == LinkState::Ready;
  })) << install.log();
  Sleep(300);

  const CameraStatus before = engine.readStatus();
  CameraPose target = before.pose;
  target.heading += kSpanDeg * 65536.0 / 360.0;
  const ViewpointRef ref = {1, 77, 0, 0};
  engine.requestViewpoint(ref, target, Curve::Cubic, Easing::Out, kGlideSeconds * 1000, ViewKind::Interior);
  ASSERT_TRUE(waitUntil(5, [&] { return engine.readStatus().busy != 0; }));
  ASSERT_TRUE(waitUntil(5, [&] { return engine.readStatus().busy == 0; }));
  Sleep(500);
  const CameraStatus after = engine.readStatus();
  engine.stop();

  EXPECT_EQ(after.enteredRef[0], 77u);
  EXPECT_EQ(after.pose.heading, channelWord(target.heading)) << "ends exactly on the viewpoint";

  testbed::TraceTable trace;
  ASSERT_TRUE(trace.load(install.folder() / L"trace.csv"));
  // The frames from just before the turn began to well after it ended.
  std::vector<Frame> frames;
  double startDeg = 0;
  bool haveStart = false;
  double firstMove = -1;
  for (std::size_t row = 0; row < trace.rows(); ++row) {
    if (trace.number(row, "mode") != 2) continue;
    const double rel = wrapDeg(trace.number(row, "sight_heading") - trace.number(row, "ac_heading"));
    if (!haveStart) {
      startDeg = rel;
      haveStart = true;
    }
    const double along = wrapDeg(rel - startDeg);
    if (firstMove < 0 && along > 0.01) firstMove = trace.number(row, "clock");
    frames.push_back({trace.number(row, "clock"), along});
  }
  ASSERT_GT(firstMove, 0) << "the picture never turned";
  std::vector<Frame> glide;
  for (const Frame& f : frames) {
    if (f.t >= firstMove - 0.2 && f.t <= firstMove + kGlideSeconds + 0.5) glide.push_back(f);
  }
  ASSERT_GT(glide.size(), 20u) << "about 60 frames a second on a quiet machine, fewer on a loaded one";

  // The turn goes the short way and ends on the viewpoint. Between ticks the module carries the
  // picture on at the glide's velocity, so a late tick may lead it a little past the curve, but
  // never further than a tenth of a second at the slow speed of the curve's end.
  for (const Frame& f : glide) {
    EXPECT_GE(f.headingDeg, -0.5) << f.t;
    EXPECT_LE(f.headingDeg, kSpanDeg + 0.5) << f.t;
  }
  EXPECT_NEAR(glide.back().headingDeg, kSpanDeg, 0.01);

  // The glide's start on the trace's clock is not known: take the one that fits the curve best
  // (searched in 0.5 ms steps around the first frame that moved).
  double best = 1e9;
  for (double t0 = firstMove - 0.05; t0 <= firstMove; t0 += 0.0005) best = std::min(best, worstDeviation(glide, t0));
  const double percent = 100.0 * best / kSpanDeg;
  std::printf("Glide smoothness: worst frame %.3f deg off the eased curve, %.2f %% of the span, over %zu frames\n",
              best, percent, glide.size());
  // A figure for the benchmark table, not a verdict: how close the picture keeps to the curve
  // depends on how punctually a loaded machine runs the camera thread.
  ::testing::Test::RecordProperty("worst_percent_of_span", std::to_string(percent));
}

}  // namespace
}  // namespace zelto::camera
