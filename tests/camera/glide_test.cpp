// Glides of the camera rig between poses: the eased curve, the short way round, the geometric
// zoom, and what ends a glide.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "camera/camera_rig.h"

namespace zelto::camera {
namespace {

namespace motion = input::motion;

constexpr double kDt = 0.01;

// The signed short way from heading a to heading b, in (-half turn, half turn].
double shortWay(double from, double to) {
  double d = std::fmod(to - from + 32768.0, 65536.0);
  if (d < 0) d += 65536.0;
  return d - 32768.0;
}

CameraPose pose(double x, double y, double z, double heading, double pitch, double bank, double zoom) {
  CameraPose p;
  p.offsetX = x;
  p.offsetY = y;
  p.offsetZ = z;
  p.heading = heading;
  p.pitch = pitch;
  p.bank = bank;
  p.zoom = zoom;
  return p;
}

class GlideTest : public ::testing::Test {
 protected:
  // One tick; the simulator then holds what the rig wrote.
  EyeOutput tick(const InputSnapshot& input = {}, double dt = kDt) {
    const EyeOutput out = rig.update(eye, input, dt, frame, settings);
    eye = out.eye;
    return out;
  }
  void glideTo(const CameraPose& target, Curve curve, Easing easing, double ms) {
    eye = rig.startTransition(eye, target, curve, easing, ms).eye;
  }
  // Ticks until the glide ends; returns the number of ticks.
  int glideToTheEnd() {
    int ticks = 0;
    while (rig.transitionRunning() && ticks < 100000) {
      tick();
      ++ticks;
    }
    return ticks;
  }

  CameraRig rig;
  EyeState eye{0, 0, 0, 0, 0, 0, 64};
  EyeFrame frame = frameFromAngles(0, 0, 0);
  // Heavy smoothing everywhere, so that input which ends a glide shows the speed it inherited.
  ViewKindCameraSettings settings = [] {
    ViewKindCameraSettings s = defaultCameraSettings().forKind(ViewKind::Interior);
    for (CameraParameters& g : s.groups) {
      g[CameraParameter::TranslationWeight] = 100;
      g[CameraParameter::PanWeight] = 100;
      g[CameraParameter::ZoomWeight] = 100;
    }
    return s;
  }();
};

// For every curve and form, glides between random poses sampled at random tick lengths end
// exactly on the target, and no channel ever leaves the segment between its start and its end
// by more than the rounding of its 16-bit word.
TEST_F(GlideTest, EveryCurveStaysOnItsSegmentAndEndsExactlyOnTheTarget) {
  std::mt19937 random(20261213);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (std::uint32_t c = 1; c < kCurveCount; ++c) {
    for (std::uint32_t e = 0; e < kEasingCount; ++e) {
      for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(testing::Message() << "curve " << c << " easing " << e
                                        << " run " << run);
        rig = CameraRig{};
        eye = {static_cast<std::int16_t>(uniform(-30000, 30000)), static_cast<std::int16_t>(uniform(-30000, 30000)),
               static_cast<std::int16_t>(uniform(-30000, 30000)), static_cast<std::int16_t>(uniform(-32768, 32767)),
               static_cast<std::int16_t>(uniform(-16000, 16000)), static_cast<std::int16_t>(uniform(-16000, 16000)),
               static_cast<std::uint16_t>(uniform(10, 4000))};
        const CameraPose target = pose(uniform(-30000, 30000), uniform(-30000, 30000), uniform(-30000, 30000),
                                       uniform(-32768, 32767), uniform(-16000, 16000), uniform(-16000, 16000),
                                       uniform(10, 4000));
        const double start[kChannelCount] = {double(eye.offsetX), double(eye.offsetY), double(eye.offsetZ),
                                             double(eye.heading), double(eye.pitch), double(eye.bank),
                                             double(eye.zoom)};
        const double end[kChannelCount] = {target.offsetX, target.offsetY, target.offsetZ, target.heading,
                                           target.pitch,   target.bank,    target.zoom};
        const double turn = shortWay(start[kChannelHeading], end[kChannelHeading]);
        const double ms = uniform(100, 3000);
        glideTo(target, static_cast<Curve>(c), static_cast<Easing>(e), ms);

        double seconds = 0, lastDt = 0;
        while (rig.transitionRunning()) {
          lastDt = random() % 10 == 0 ? 0.0 : uniform(0.001, 0.1);
          seconds += lastDt;
          const EyeOutput out = tick({}, lastDt);
          const std::int16_t words[kChannelCount] = {out.eye.offsetX, out.eye.offsetY, out.eye.offsetZ,
                                                     out.eye.heading, out.eye.pitch,   out.eye.bank,
                                                     static_cast<std::int16_t>(out.eye.zoom)};
          for (int i = 0; i < kChannelCount; ++i) {
            const double value = rig.channel(i).value;
            if (i == kChannelHeading) {
              // Progress along the short way, from 0 to the whole turn.
              const double along = shortWay(start[i], value);
              EXPECT_GE(along * (turn < 0 ? -1 : 1), -1e-6);
              EXPECT_LE(along * (turn < 0 ? -1 : 1), std::fabs(turn) + 1e-6);
              EXPECT_LE(std::fabs(shortWay(value, words[i])), 0.5 + 1e-9);
              continue;
            }
            const double lo = std::min(start[i], end[i]), hi = std::max(start[i], end[i]);
            const double word = i == kChannelZoom ? out.eye.zoom : words[i];
            EXPECT_GE(value, lo - 1e-9 * (1 + std::fabs(lo))) << "channel " << i;
            EXPECT_LE(value, hi + 1e-9 * (1 + std::fabs(hi))) << "channel " << i;
            EXPECT_GE(word, lo - 0.5 - 1e-9) << "channel " << i;
            EXPECT_LE(word, hi + 0.5 + 1e-9) << "channel " << i;
          }
          ASSERT_LT(seconds, 100) << "the glide never ended";
        }
        EXPECT_GE(seconds, ms / 1000 - 1e-9) << "ended early";
        EXPECT_LT(seconds - lastDt, ms / 1000) << "ran past its time";
        for (int i = 0; i < kChannelCount; ++i) {
          EXPECT_EQ(rig.channel(i).value, end[i]) << "channel " << i;
          EXPECT_EQ(rig.combinedVelocity()[i], 0) << "channel " << i;
        }
        EXPECT_EQ(eye.offsetX, channelWord(end[kChannelX]));
        EXPECT_EQ(eye.heading, channelWord(end[kChannelHeading]));
        EXPECT_EQ(eye.zoom, static_cast<std::uint16_t>(channelWord(end[kChannelZoom])));
      }
    }
  }
}

TEST_F(GlideTest, TheStartTickMovesNothingAndTheCurveIsFollowedAtItsOwnTimes) {
  eye = {100, 0, 0, 0, 0, 0, 64};
  const EyeOutput begun = rig.startTransition(eye, pose(1100, 0, 0, 0, 0, 0, 64), Curve::Cubic, Easing::Out, 1000);
  EXPECT_EQ(begun.eye.offsetX, 100);
  EXPECT_FALSE(begun.positionChanged || begun.anglesChanged || begun.zoomChanged);
  EXPECT_TRUE(rig.transitionRunning());
  // The velocity already leads along the curve's start, for the pose written in this tick.
  EXPECT_NEAR(rig.combinedVelocity()[kChannelX], 1000 * ease(Curve::Cubic, Easing::Out, kGlideFirstLeadSeconds) / kGlideFirstLeadSeconds, 1e-6);
  double seconds = 0;
  for (double dt : {0.01, 0.05, 0.003, 0.1, 0.02, 0.0, 0.07}) {
    seconds += dt;
    tick({}, dt);
    EXPECT_NEAR(rig.channel(kChannelX).value, 100 + 1000 * ease(Curve::Cubic, Easing::Out, seconds), 1e-9) << seconds;
  }
  // The velocity leads over the tick just run (0.07 s), held to 0.05 s, along the curve.
  const double v = rig.combinedVelocity()[kChannelX];
  EXPECT_NEAR(v, 1000 * (ease(Curve::Cubic, Easing::Out, seconds + 0.05) - ease(Curve::Cubic, Easing::Out, seconds)) / 0.05, 1e-6);
  // A glide that sets out later (its first pose written 5 ms into the tick) keeps its own time.
  rig.delayTransition(0.005);
  tick({}, 0.02);
  EXPECT_NEAR(rig.channel(kChannelX).value, 100 + 1000 * ease(Curve::Cubic, Easing::Out, seconds + 0.015), 1e-9);
}

TEST_F(GlideTest, EdgeCases) {
  // Half a turn each way from +30000 to -30000: 5536 units up through +-32768.
  eye.heading = 30000;
  glideTo(pose(0, 0, 0, -30000, 0, 0, 64), Curve::Sinusoidal, Easing::InOut, 500);
  double turned = 0, last = 30000;
  while (rig.transitionRunning()) {
    tick();
    const double step = shortWay(last, rig.channel(kChannelHeading).value);
    EXPECT_GE(step, 0);
    turned += step;
    last = rig.channel(kChannelHeading).value;
  }
  EXPECT_NEAR(turned, 5536, 1e-6);
  EXPECT_EQ(eye.heading, -30000);

  // Zoom 1x to 4x passes 2x at half time in every in-out form: each step multiplies alike.
  for (std::uint32_t c = 1; c < kCurveCount; ++c) {
    rig = CameraRig{};
    eye = {0, 0, 0, 0, 0, 0, 64};
    glideTo(pose(0, 0, 0, 0, 0, 0, 256), static_cast<Curve>(c), Easing::InOut, 1000);
    for (int i = 0; i < 50; ++i) tick();
    EXPECT_NEAR(rig.channel(kChannelZoom).value, 128, 1e-4) << c;  // the circle stands vertical there
    EXPECT_EQ(eye.zoom, 128) << c;
  }

  // A viewpoint zoom of 0 glides to the lower bound 9.6; a simulator zoom of 0 starts from 1.0.
  rig = CameraRig{};
  eye = {0, 0, 0, 0, 0, 0, 0};
  glideTo(pose(0, 0, 0, 0, 0, 0, 0), Curve::Quintic, Easing::In, 1000);
  tick();
  EXPECT_NEAR(rig.channel(kChannelZoom).value, 1.0, 1e-6);
  EXPECT_EQ(eye.zoom, 1);
  glideToTheEnd();
  EXPECT_EQ(rig.channel(kChannelZoom).value, 9.6);
  EXPECT_EQ(eye.zoom, 10);

  // No time, a broken time, or the Instant curve: on the target in the same tick.
  struct AtOnce {
    Curve curve;
    double ms;
  };
  for (const AtOnce& a : {AtOnce{Curve::Cubic, 0}, AtOnce{Curve::Quadratic, -5}, AtOnce{Curve::Circular, NAN},
                          AtOnce{Curve::Cubic, INFINITY}, AtOnce{Curve::Instant, 1000}}) {
    rig = CameraRig{};
    eye = {0, 0, 0, 0, 0, 0, 64};
    const EyeOutput out = rig.startTransition(eye, pose(300, -20, 7, 1000, 2000, -3000, 640), a.curve, Easing::In, a.ms);
    EXPECT_FALSE(rig.transitionRunning()) << a.ms;
    EXPECT_EQ(out.eye.offsetX, 300);
    EXPECT_EQ(out.eye.bank, -3000);
    EXPECT_EQ(out.eye.zoom, 640);
    EXPECT_TRUE(out.positionChanged && out.anglesChanged && out.zoomChanged);
  }

  // The target is held inside the channels' ranges; a channel that is not a number stays put.
  rig = CameraRig{};
  eye = {5, 6, 7, 8, 9, 10, 64};
  glideTo(pose(90000, NAN, -90000, 40000, 20000, -20000, 5000), Curve::Cubic, Easing::Out, 200);
  glideToTheEnd();
  EXPECT_EQ(rig.channel(kChannelX).value, 32767);
  EXPECT_EQ(rig.channel(kChannelY).value, 6);
  EXPECT_EQ(rig.channel(kChannelZ).value, -32768);
  EXPECT_EQ(rig.channel(kChannelHeading).value, 40000 - 65536);
  EXPECT_EQ(rig.channel(kChannelPitch).value, 16384);
  EXPECT_EQ(rig.channel(kChannelBank).value, -16384);
  EXPECT_EQ(rig.channel(kChannelZoom).value, 4096);
}

// Input in any group ends the glide; that group carries on at the glide's speed, so the camera
// does not jump, and then slows down under its own smoothing.
TEST_F(GlideTest, InputInAnyGroupTakesOverTheGlidesSpeed) {
  InputSnapshot key, stick, mouse;
  key.keyboardMotion = motion::kZoomIn;
  stick.axes[input::kAxisZoom] = 0.5;
  mouse.mouseDx = 1;
  for (const InputSnapshot& input : {key, stick, mouse}) {
    rig = CameraRig{};
    eye = {0, 0, 0, 0, 0, 0, 64};
    glideTo(pose(20000, 0, 0, 0, 0, 0, 64), Curve::Cubic, Easing::InOut, 2000);
    for (int i = 0; i < 100; ++i) tick();
    // Where the glide itself would have gone this tick.
    CameraRig glideOn = rig;
    const EyeOutput glided = glideOn.update(eye, {}, kDt, frame, settings);
    const double before = eye.offsetX;

    tick(input);
    EXPECT_FALSE(rig.transitionRunning());
    EXPECT_NEAR(eye.offsetX, glided.eye.offsetX, 1) << "no jump, no stop";
    const double takenStep = eye.offsetX - before;
    ASSERT_GT(takenStep, 100);
    tick();
    const double coasting = eye.offsetX - before - takenStep;
    EXPECT_LT(coasting, takenStep) << "slows down under the group's smoothing";
    EXPECT_GT(coasting, 0.9 * takenStep);
  }
}

TEST_F(GlideTest, AnOutsideChangeOfTheEyeEndsTheGlideAndIsKept) {
  glideTo(pose(20000, 0, 0, 5000, 0, 0, 64), Curve::Quadratic, Easing::InOut, 2000);
  for (int i = 0; i < 100; ++i) tick();
  eye.offsetY = 500;  // moved in the simulator
  const std::int16_t x = eye.offsetX;
  tick();
  EXPECT_FALSE(rig.transitionRunning());
  for (int i = 0; i < kChannelCount; ++i) EXPECT_EQ(rig.combinedVelocity()[i], 0);
  tick();
  EXPECT_EQ(eye.offsetX, x);
  EXPECT_EQ(eye.offsetY, 500);

  // A zoom the simulator changed counts as well.
  glideTo(pose(0, 0, 0, 0, 0, 0, 640), Curve::Cubic, Easing::In, 1000);
  for (int i = 0; i < 50; ++i) tick();
  eye.zoom = 3000;
  tick();
  EXPECT_FALSE(rig.transitionRunning());
  EXPECT_EQ(eye.zoom, 3000);
}

}  // namespace
}  // namespace zelto::camera
