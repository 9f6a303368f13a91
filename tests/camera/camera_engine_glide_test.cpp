// The camera tick carrying out viewpoint requests as glides, against the fake simulator.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "camera/camera_engine.h"
#include "common/flat_earth.h"
#include "common/pose_math.h"
#include "tests/camera/fake_ports.h"

namespace zelto::camera {
namespace {

namespace motion = input::motion;

constexpr double kTick = 0.01;

struct GlidingEngine : ::testing::Test {
  void run(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      engine.tick(counter, counter == 0, false, kTick);
      counter += 100;
    }
  }
  void request(std::uint32_t id, const CameraPose& pose, Curve curve, double ms, ViewKind kind) {
    const ViewpointRef ref = {static_cast<std::uint32_t>(kind), id, 0, 0};
    engine.requestViewpoint(ref, pose, curve, Easing::Out, ms, kind);
  }

  testing::FakeSimulator sim;
  testing::FakeInput input;
  CameraEngine engine{sim, input};
  std::int64_t counter = 0;
};

CameraPose target() {
  CameraPose p;
  p.offsetX = 1000;
  p.offsetY = 200;
  p.offsetZ = -300;
  p.heading = -2000;
  p.pitch = 500;
  p.zoom = 128;
  return p;
}

TEST_F(GlidingEngine, AViewpointOfTheShowingKindIsReachedAlongItsCurve) {
  run();
  request(42, target(), Curve::Cubic, 1000, ViewKind::Interior);
  run();
  CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.busy, 1);
  EXPECT_EQ(status.enteredKind, 1u);
  EXPECT_EQ(status.enteredRef[0], 42u) << "echoed as soon as the camera sets out";
  EXPECT_EQ(sim.view.eyeOffset[0], 0) << "nothing moves in the tick the glide starts";

  for (int k = 1; k <= 99; ++k) {
    run();
    const double f = ease(Curve::Cubic, Easing::Out, k * kTick);
    ASSERT_NEAR(sim.view.eyeOffset[0], 1000 * f, 0.5 + 1e-6) << k;
    ASSERT_NEAR(sim.view.eyeAngles[0], -2000 * f, 0.5 + 1e-6) << k;
    ASSERT_NEAR(sim.view.rawZoom, 64 * std::pow(2.0, f), 0.5 + 1e-6) << k;
  }
  EXPECT_EQ(engine.readStatus().busy, 1);
  run(2);
  status = engine.readStatus();
  EXPECT_EQ(status.busy, 0);
  EXPECT_EQ(sim.view.eyeOffset[0], 1000);
  EXPECT_EQ(sim.view.eyeOffset[1], 200);
  EXPECT_EQ(sim.view.eyeOffset[2], -300);
  EXPECT_EQ(sim.view.eyeAngles[0], -2000);
  EXPECT_EQ(sim.view.rawZoom, 128);
  EXPECT_EQ(status.pose.heading, -2000);
  EXPECT_EQ(sim.poses.back().flags, kPoseFlagWritten | kPoseFlagActive);
}

TEST_F(GlidingEngine, ACameraKeyEndsTheGlideWithoutAJump) {
  run();
  request(1, target(), Curve::Quadratic, 2000, ViewKind::Interior);
  run(100);
  const std::int16_t before = sim.view.eyeOffset[0];
  run();
  const int glideStep = sim.view.eyeOffset[0] - before;
  ASSERT_GT(glideStep, 3);
  input.next.keyboardMotion = motion::kZoomIn;
  run();
  EXPECT_EQ(engine.readStatus().busy, 0);
  EXPECT_NEAR(sim.view.eyeOffset[0] - before - glideStep, glideStep, 1);
  EXPECT_NE(sim.view.eyeOffset[0], 1000) << "no snap to the end";
}

TEST_F(GlidingEngine, AViewChangeDropsTheGlide) {
  run();
  request(1, target(), Curve::Sinusoidal, 1000, ViewKind::Interior);
  run(30);
  sim.view.viewMode = 4;
  sim.view.viewAddress = 0x2000;
  run(50);
  EXPECT_EQ(engine.readStatus().busy, 0);
  EXPECT_EQ(sim.view.eyeOffset[0], 0) << "the default exterior pose stays";
  EXPECT_EQ(sim.view.eyeOffset[2], -20 * 256);
}

// A static viewpoint has its own anchor; the camera keeps its anchor and glides there in a
// straight line of offsets from it.
TEST_F(GlidingEngine, AStaticViewpointIsMeasuredFromTheCamerasAnchor) {
  sim.aircraft = {true, true, {46.0, 14.5, 300.0}, 16384.0, 0.0, 0.1};
  sim.view.viewMode = 3;
  sim.view.viewAddress = 0x3000;
  run();
  const CameraStatus entered = engine.readStatus();
  ASSERT_EQ(entered.viewKind, 3u);
  const GeoPosition anchor{entered.pose.anchorLatitudeDeg, entered.pose.anchorLongitudeDeg,
                           entered.pose.anchorAltitudeMetres};
  // 100 m north of the camera's anchor, 30 m east and 5 m up from its own.
  CameraPose viewpoint;
  const GeoPosition own = offsetGeoPosition(anchor, -30, -5, 100);
  viewpoint.anchorLatitudeDeg = own.latitudeDeg;
  viewpoint.anchorLongitudeDeg = own.longitudeDeg;
  viewpoint.anchorAltitudeMetres = own.altitudeMetres;
  viewpoint.offsetX = 30 * 256;
  viewpoint.offsetY = 5 * 256;
  viewpoint.zoom = 64;
  request(9, viewpoint, Curve::Cubic, 500, ViewKind::Static);
  run(30);
  CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.busy, 1);
  EXPECT_GT(status.pose.offsetZ, 0);
  EXPECT_LT(status.pose.offsetZ, 100 * 256);
  run(30);
  status = engine.readStatus();
  EXPECT_EQ(status.busy, 0);
  EXPECT_EQ(status.pose.anchorLatitudeDeg, anchor.latitudeDeg) << "the anchor stays";
  // Flat earth: a metre east is a little more longitude 100 m further north.
  EXPECT_NEAR(status.pose.offsetX, 0, 1);
  EXPECT_NEAR(status.pose.offsetY, 0, 1e-6);
  EXPECT_NEAR(status.pose.offsetZ, 100 * 256, 1e-6);
  EXPECT_EQ(status.enteredKind, 3u);
  EXPECT_EQ(status.enteredRef[0], 9u);
  EXPECT_EQ(sim.offsetWrites + sim.angleWrites, 0) << "never written into the tower";
}

TEST_F(GlidingEngine, AViewpointPickedWhileItsViewIsEnteredIsTakenUp) {
  sim.view.viewMode = 3;  // the static view waits for the aircraft's position
  sim.view.viewAddress = 0x3000;
  run();
  ASSERT_EQ(engine.readStatus().busy, 1);
  CameraPose viewpoint;
  viewpoint.anchorLatitudeDeg = 46.01;
  viewpoint.anchorLongitudeDeg = 14.49;
  viewpoint.anchorAltitudeMetres = 320;
  viewpoint.offsetZ = 512;
  viewpoint.zoom = 64;
  request(4, viewpoint, Curve::Cubic, 1000, ViewKind::Static);
  run();
  const CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.busy, 0) << "taken up at once, as on entering";
  EXPECT_EQ(status.enteredRef[0], 4u);
  EXPECT_EQ(status.pose.anchorLatitudeDeg, 46.01);
  EXPECT_EQ(status.pose.offsetZ, 512);
}


// A glide as the module draws it: the camera thread ticks at uneven moments and each tick writes
// its pose some milliseconds after it began; every frame shows the newest pose written by then,
// carried forward along its rates. The picture must follow the eased curve at the frame's own
// moment (its start on the frames' clock fitted, as a measure of the trace would).
namespace picture {

constexpr double kSecondsPerCount = 1e-6;  // the counter counts microseconds
constexpr double kSpan = 16384;            // a quarter turn to the right, angle units
std::int64_t writeMoment = 0;              // what the engine's clock reads while the tick writes
std::int64_t readClock() { return writeMoment; }

struct Written {
  std::int64_t at;
  PoseRecord pose;
};

struct Schedule {
  const char* name;
  Easing easing;            // of a cubic curve: Out sets out steeply, In arrives steeply
  double minTick, maxTick;  // seconds between ticks
  double maxWrite;          // seconds from a tick's start to its pose's write
  double stallAt;           // seconds into the glide when one tick comes late (or < 0)
  double stallSeconds;
};

// The worst distance, in angle units, of the frames in [from, to] from the curve started at t0.
double worstFrame(const std::vector<std::pair<double, double>>& frames, Easing easing, double t0, double from,
                  double to) {
  double worst = 0;
  for (const auto& [t, heading] : frames) {
    if (t < from || t > to) continue;
    worst = std::max(worst, std::fabs(heading - kSpan * ease(Curve::Cubic, easing, t - t0)));
  }
  return worst;
}

}  // namespace picture

TEST(GlideInThePicture, FollowsTheCurveAtEachFramesMomentWhateverTheTicks) {
  using namespace picture;
  const Schedule schedules[] = {
      {"even ticks, quick writes", Easing::Out, 0.010, 0.010, 0.001, -1, 0},
      {"uneven ticks, slow writes", Easing::Out, 0.008, 0.030, 0.015, -1, 0},
      {"a stall of a quarter second", Easing::Out, 0.008, 0.020, 0.008, 0.3, 0.25},
      // The picture must not run on past the end before the tick that ends the glide comes.
      {"a steep arrival", Easing::In, 0.010, 0.010, 0.001, -1, 0},
  };
  for (const Schedule& schedule : schedules) {
    SCOPED_TRACE(schedule.name);
    for (int run = 0; run < 20; ++run) {
      testing::FakeSimulator sim;
      testing::FakeInput input;
      CameraEngine engine{sim, input, kSecondsPerCount, &readClock};
      EffectLevelsRecord still;
      still.aircraft[0] = still.aircraft[1] = EffectLevels{};
      engine.setEffectLevels(still);
      std::mt19937 random(run);
      auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
      std::vector<Written> written;
      double now = 1.0, last = now, requested = -1;
      auto tick = [&](double at) {
        writeMoment = std::llround((at + uniform(0, schedule.maxWrite)) / kSecondsPerCount);
        const std::size_t before = sim.poses.size();
        // The thread holds a tick's dt to 0.1 s; the counter tells the real time.
        engine.tick(std::llround(at / kSecondsPerCount), written.empty(), false, std::min(at - last, kMaxTickSeconds));
        last = at;
        if (sim.poses.size() > before) written.push_back({std::max(writeMoment, sim.poses.back().timestamp), sim.poses.back()});
      };
      for (int i = 0; i < 50; ++i) tick(now += 0.01);
      CameraPose target;
      target.heading = kSpan;
      target.zoom = 64;
      engine.requestViewpoint({1, 5, 0, 0}, target, Curve::Cubic, schedule.easing, 1000, ViewKind::Interior);
      requested = now;
      bool stalled = false;
      while (now < requested + 1.3) {
        double step = uniform(schedule.minTick, schedule.maxTick);
        if (schedule.stallAt >= 0 && !stalled && now - requested >= schedule.stallAt) {
          step = schedule.stallSeconds;
          stalled = true;
        }
        tick(now += step);
      }
      ASSERT_EQ(engine.readStatus().busy, 0u);

      // Frames at 60 a second from a random phase: the newest pose written by then, carried on.
      std::vector<std::pair<double, double>> frames;
      for (double t = requested - 0.05 + uniform(0, 1.0 / 60); t < requested + 1.25; t += 1.0 / 60) {
        const auto in = std::find_if(written.rbegin(), written.rend(), [&](const Written& w) {
          return w.at * kSecondsPerCount <= t;
        });
        ASSERT_NE(in, written.rend());
        const double age = counterAgeSeconds(std::llround(t / kSecondsPerCount), in->pose.timestamp, kSecondsPerCount);
        frames.push_back({t, extrapolatePose(in->pose, age).angleUnits[0]});
      }
      // A stall longer than the module's lead freezes the picture for a moment; the glide must
      // be back on its curve once the tick after the stall is written.
      const double from = requested - 0.05, to = requested + 1.25;
      const double stallFrom = requested + schedule.stallAt, stallTo = stallFrom + schedule.stallSeconds + 0.05;
      auto worstOutsideStall = [&](double t0) {
        if (schedule.stallAt < 0) return worstFrame(frames, schedule.easing, t0, from, to);
        return std::max(worstFrame(frames, schedule.easing, t0, from, stallFrom),
                        worstFrame(frames, schedule.easing, t0, stallTo, to));
      };
      double best = 1e9;
      for (double t0 = requested - 0.01; t0 <= requested + 0.06; t0 += 0.0001) best = std::min(best, worstOutsideStall(t0));
      EXPECT_LT(best, 0.003 * kSpan) << "run " << run << ": " << best / kSpan * 100 << " % of the span";
    }
  }
}

}  // namespace
}  // namespace zelto::camera
