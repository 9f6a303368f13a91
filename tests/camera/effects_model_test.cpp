// The effects' building blocks: inputs from the ring, level scaling, the road, the lights, the
// noise and the sample conditioning.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "camera/effects_body.h"
#include "camera/effects_conditioning.h"
#include "camera/effects_ground.h"
#include "camera/effects_input.h"
#include "camera/effects_signal.h"
#include "camera/runway_list.h"
#include "common/sim_variables.h"
#include "tests/camera/effects_flight.h"

namespace zelto::camera {
namespace {

using testing::cruising;
using testing::kFpmPerMetrePerSecond;

TEST(EffectsInputTest, SampleValuesAndAvailability) {
  VariableSample sample{};
  sample.timestamp = 3'000'000;
  sample.values[kVarBankDegrees] = -12;
  sample.values[kVarGForce] = 1.4;
  sample.values[kVarOnGround] = 0.5;
  sample.values[kVarSurfaceType] = 3.9;
  sample.values[kVarStallWarning] = 0.49;
  sample.values[kVarAircraftWindX + 2] = 7;
  sample.values[kVarSlewActive] = 1;
  sample.values[kVarLatitude] = 46.5;
  sample.values[kVarEngineType] = 5;
  sample.values[kVarNumberOfEngines] = 6;
  sample.values[kVarProp1Rpm + 1] = 1500;
  sample.values[kVarEngine1Combustion + 3] = 1;
  const std::uint64_t everything = (std::uint64_t{1} << kVariableCount) - 1;

  const EffectsInput in = makeEffectsInput(sample, everything, 1e-6);
  EXPECT_DOUBLE_EQ(in.time, 3.0);
  EXPECT_EQ(in.bankDeg, -12);
  EXPECT_EQ(in.gForce, 1.4);
  EXPECT_TRUE(in.onGround);
  EXPECT_EQ(in.surfaceType, 3);  // truncated
  EXPECT_FALSE(in.stallWarning);
  EXPECT_EQ(in.aircraftWindKnots[2], 7);
  EXPECT_TRUE(in.slew);
  EXPECT_TRUE(in.hasPosition);
  EXPECT_EQ(in.latitudeDeg, 46.5);
  EXPECT_EQ(in.engineType, 5);
  EXPECT_EQ(in.engineCount, 4);  // clamped
  EXPECT_EQ(in.propRpm[1], 1500);
  EXPECT_TRUE(in.combustion[3]);

  // Without their variables: no slew, no position, no engines.
  const std::uint64_t without = everything & ~(std::uint64_t{1} << kVarSlewActive) &
                                ~(std::uint64_t{1} << kVarLongitude) &
                                ~(std::uint64_t{1} << kVarNumberOfEngines);
  const EffectsInput bare = makeEffectsInput(sample, without, 1e-6);
  EXPECT_FALSE(bare.slew);
  EXPECT_FALSE(bare.hasPosition);
  EXPECT_FALSE(bare.hasEngines);
  EXPECT_EQ(bare.engineCount, 0);

  sample.values[kVarIncidenceAlpha] = std::nan("");
  EXPECT_FALSE(effectsInputValid(makeEffectsInput(sample, everything, 1e-6)));
}

TEST(EffectsInputTest, LevelsBecomeMultipliers) {
  const EffectScales s = effectScales(EffectLevels{{0, 0, 50, 100, 25, 200, 50, 100, 75, 5}});
  EXPECT_EQ(s.inertia, 0);
  EXPECT_NEAR(s.stiffness, 0.625, 1e-12);
  EXPECT_EQ(s.touchdown, 1);
  EXPECT_EQ(s.groundRumble, 2);
  EXPECT_EQ(s.turbulence, 0.5);
  EXPECT_EQ(s.stallBuffet, 2);  // above 100 reads as 100
  EXPECT_EQ(s.horizonHold, 1);
  EXPECT_EQ(s.gazeHold, 0.75);
  EXPECT_EQ(s.engineVibration, 0.1);
  EXPECT_NEAR(effectScales(EffectLevels{{0, 100}}).stiffness, 1.6, 1e-12);
}

TEST(EffectsInputTest, DefaultAircraftHasFactorsOfOne) {
  const AircraftFactors f = deriveFactors(defaultAircraftProfile());
  for (double factor : {f.massFactor, f.frequencyScale, f.rattleFactor, f.gustGain, f.rollFactor,
                        f.sizeFactor, f.buffetGain, f.buffetFrequencyScale, f.joltGain,
                        f.touchdownPitchLever, f.touchdownRollLever}) {
    EXPECT_NEAR(factor, 1.0, 1e-6);
  }
  EXPECT_NEAR(f.gearSpacingM, 1.70688, 1e-9);
  EXPECT_NEAR(f.gearTrackM, 2.7432, 1e-9);

  // A wide-track, long-wheelbase aircraft's traits: its gear sets the spacing and the track.
  AircraftTraits wide = defaultTraits();
  wide.centreWheel = {0, -2, 6, 0.3};
  wide.leftWheels = {-3, -2, -1, 0.3};
  wide.rightWheels = {3, -2, -1, 0.3};
  wide.engineType = kEngineTurboprop;
  wide.propellerBlades = 4;
  const AircraftProfile wideProfile = profileFromTraits(wide);
  EXPECT_EQ(wideProfile.engineType, kEngineTurboprop);
  EXPECT_EQ(wideProfile.propellerBlades, 4);
  const AircraftFactors w = deriveFactors(wideProfile);
  EXPECT_NEAR(w.gearSpacingM, 7, 1e-12);
  EXPECT_NEAR(w.gearTrackM, 6, 1e-12);
  EXPECT_NEAR(w.touchdownRollLever, 6 / 2.7432, 1e-9);
  EXPECT_EQ(w.touchdownPitchLever, 3.0);  // 7 / 1.71, held at 3

  AircraftProfile heavy = defaultAircraftProfile();
  heavy.maxWeightKg = 16 * 1156.660544;
  const AircraftFactors h = deriveFactors(heavy);
  EXPECT_NEAR(h.massFactor, 0.5, 1e-9);
  EXPECT_LT(h.frequencyScale, 1.0);
  EXPECT_LT(h.gustGain, 1.0);  // higher wing loading
}

TEST(EffectsBodyTest, StiffnessScalesTheSpringFrequencies) {
  for (bool exterior : {false, true}) {
    const BodyParameters& p = bodyParameters(exterior);
    const SpringFrequencies designed = springFrequencies(p, 1.0);
    const SpringFrequencies soft = springFrequencies(p, effectScales(EffectLevels{}).stiffness);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(designed.translation[i], p[kTransFrequency + i]);
      EXPECT_EQ(designed.rotation[i], p[kRotFrequency + i]);
      EXPECT_NEAR(soft.rotation[i], p[kRotFrequency + i] / 1.6, 1e-12);
      EXPECT_NEAR(soft.translation[i], p[kTransFrequency + i] / std::sqrt(1.6), 1e-12);
    }
  }
  EXPECT_EQ(bodyParameters(false)[kTransFrequency + 1], 5.8);
  EXPECT_EQ(bodyParameters(true)[kRotLimit], 0.8);
}

// A spring released from a displacement swings at its designed frequency.
TEST(EffectsBodyTest, ExteriorMountRingsAtItsFrequency) {
  BodyModel body;
  const BodyParameters& p = bodyParameters(true);
  body.kick(0.05, 0, 0);
  int crossings = 0;
  double last = 0;
  const double h = 0.0025;
  for (int i = 0; i < 800; ++i) {  // 2 s
    body.step(p, BodyInput{}, 1.0, h);
    const double x = body.translation()[1];
    if (i > 0 && (x > 0) != (last > 0)) ++crossings;
    last = x;
  }
  // 2.5 Hz damped by zeta 0.15 (and progressive): about 5 periods, 10 crossings in 2 s.
  EXPECT_GE(crossings, 9);
  EXPECT_LE(crossings, 12);
}

TEST(EffectsSignalTest, RoadHashAndNoise) {
  EXPECT_EQ(roadHash(0, 0), 0.0);
  EXPECT_NEAR(roadHash(1, 5), 0.6121918621938676, 1e-15);
  EXPECT_NEAR(roadHash(3, -2), 0.6980494945310056, 1e-15);
  EXPECT_NEAR(roadHash(0, 1), 0.42703575268387794, 1e-15);

  Xorshift rng(1);
  EXPECT_EQ(rng.next(), 270369u);  // 1 ^ 1<<13 = 8193; ^ >>17 = 8193; ^ <<5 = 270369
  // The band-limited noise's spread follows its strength whatever the corner time.
  for (double corner : {0.05, 0.5, 5.0}) {
    BandNoise noise;
    Xorshift r(99);
    double sum = 0, squares = 0;
    const int n = 400000;
    for (int i = 0; i < n; ++i) {
      const double v = noise.step(r, 0.2, corner, 0.0025);
      sum += v;
      squares += v * v;
    }
    const double spread = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_NEAR(spread, 0.2, 0.04) << corner;
  }
}

TEST(EffectsGroundTest, SurfaceSetsAndRoadProfile) {
  EXPECT_EQ(surfaceSet(0).jointSpacing, 6);
  EXPECT_EQ(surfaceSet(23).bumpHeight, -0.002);
  EXPECT_EQ(surfaceSet(21).noiseAmplitude, 0.009);
  EXPECT_EQ(surfaceSet(7).noiseAmplitude, 0.01);  // any other type: grass
  EXPECT_EQ(surfaceSet(-3).noiseAmplitude, 0.01);

  // Concrete joints: a 0.1 m triangular dip every 6 m, the same for every channel.
  const SurfaceSet joints{0, 1, 0, 1, 6, 0.0025, 0, 0};
  const double depth0 = (roadHash(0, 2) + 0.5) * 0.0025;
  EXPECT_NEAR(roadHeight(12.05, 0, joints), -depth0, 1e-12);
  EXPECT_NEAR(roadHeight(12.025, 2, joints), -depth0 / 2, 1e-12);
  EXPECT_EQ(roadHeight(12.2, 1, joints), 0);

  // Bumps: every metre of a surface with chance 1 has one, 0.4 m long, within its first metre.
  const SurfaceSet bumps{0, 1, 0, 1, 0, 0, 1.0, 0.01};
  int bumpy = 0;
  for (int m = 0; m < 50; ++m) {
    double highest = 0;
    for (double u = 0; u < 1.0; u += 0.01) highest = std::max(highest, roadHeight(m + u, 1, bumps));
    if (highest > 0.004) ++bumpy;
    EXPECT_LE(highest, 0.015 + 1e-12);
  }
  EXPECT_EQ(bumpy, 50);
  const SurfaceSet none{0, 1, 0, 1, 0, 0, 0, 0.01};
  EXPECT_EQ(roadHeight(3.3, 0, none), 0);
}

TEST(EffectsGroundTest, CentrelineLights) {
  const double track = 2.7432;
  struct Case {
    double lateral, overlap;
  };
  // Nothing once no wheel is within 6 in of the lights; full once a wheel covers 1 ft of them.
  for (const Case c : {Case{0, 1}, Case{1.3716 + 0.1524, 0}, Case{1.3716 + 0.2, 0},
                       Case{1.3716, 0.5}, Case{-1.2192, 1}}) {
    EXPECT_NEAR(centrelineLightOverlap(c.lateral, track), c.overlap, 1e-9) << c.lateral;
  }
  EXPECT_NEAR(centrelineLightHeight(7.62, 1.0), 0.006, 1e-12);
  EXPECT_NEAR(centrelineLightHeight(15.24 * 3.5, 0.5), 0.003, 1e-12);
  EXPECT_EQ(centrelineLightHeight(15.24, 1.0), 0);
  EXPECT_EQ(centrelineLightHeight(7.62, 0.0), 0);
}

TEST(EffectsGroundTest, RunwayListHandsOverCopiesAndPicksTheNearestCentreline) {
  RunwayList list;
  std::uint32_t seen = 0;
  std::vector<RunwayRecord> copy;
  EXPECT_FALSE(list.copyIfChanged(seen, copy));
  // Two crossing runways at one centre, 09/27 and 18/36: a point 10 m north of the centre lies
  // on the first 10 m off its centreline, on the second on its centreline.
  list.publish({{46, 14, 300, 90, 2000, 45}, {46, 14, 300, 0, 1500, 30}});
  EXPECT_TRUE(list.copyIfChanged(seen, copy));
  EXPECT_EQ(copy.size(), 2u);
  EXPECT_FALSE(list.copyIfChanged(seen, copy));

  RunwayPlace place;
  const double north10 = 46 + 10 / 111130.55555555556;
  ASSERT_TRUE(findRunwayPlace(copy, north10, 14, 0, place));
  EXPECT_NEAR(place.lateralMetres, 0, 1e-6);
  EXPECT_NEAR(place.alongFromStartMetres, 760, 1e-6);
  EXPECT_NEAR(place.headingCosine, 1, 1e-12);
  EXPECT_FALSE(findRunwayPlace(copy, 46.1, 14, 0, place));
  EXPECT_FALSE(findRunwayPlace({}, 46, 14, 0, place));
}

// ---- Conditioning ----

class ConditionerTest : public ::testing::Test {
 protected:
  void feed(double seconds, const std::function<void(EffectsInput&, double)>& change = {}) {
    const int n = static_cast<int>(std::lround(seconds / testing::kSampleStep));
    for (int i = 0; i < n; ++i) {
      t += testing::kSampleStep;
      if (change) change(in, t);
      in.time = t;
      c.ingest(in);
    }
  }
  SampleConditioner c;
  EffectsInput in = cruising();
  double t = 50;
};

TEST_F(ConditionerTest, AccelerationIsFeltInBodyAxes) {
  feed(1);
  EXPECT_NEAR(c.motionAt(t).accel[2], 0, 1e-9);
  // Speeding up by 2 m/s^2 north while flying north presses the occupant back.
  feed(1, [](EffectsInput& s, double) { s.worldVelocityFps[2] += 2 * 0.005 / 0.3048; });
  EXPECT_NEAR(c.motionAt(t).accel[2], 2, 1e-3);
  // Banked 30 degrees right (the simulator counts left positive), a sideways push to the east
  // is felt partly to the right, partly upwards.
  in.bankDeg = -30;
  in.headingDeg = 90;
  feed(1, [](EffectsInput& s, double) { s.worldVelocityFps[2] = 0; });
  EXPECT_NEAR(c.motionAt(t).accel[0], -kGravity * std::sin(30 * kPi / 180), 0.05);
}

TEST_F(ConditionerTest, TurnRatesInTheEffectsSense) {
  feed(0.5);
  feed(2, [](EffectsInput& s, double) { s.headingDeg += 10 * 0.005; });  // 10 deg/s right
  EXPECT_NEAR(c.motionAt(t).angularRate[0], 10 * kPi / 180, 1e-3);
  feed(2, [](EffectsInput& s, double) { s.pitchDeg -= 5 * 0.005; });  // nose up at 5 deg/s
  EXPECT_NEAR(c.motionAt(t).angularRate[1], 5 * kPi / 180, 1e-3);
}

TEST_F(ConditionerTest, GapSuspendsDerivativesForHalfASecond) {
  feed(1);
  // 0.3 s without samples, then the velocity has jumped by 10 m/s.
  t += 0.3;
  in.worldVelocityFps[2] += 10 / 0.3048;
  feed(0.45);
  EXPECT_NEAR(c.motionAt(t).accel[2], 0, 1e-9);
  feed(0.1);
  EXPECT_NEAR(c.motionAt(t).accel[2], 0, 1e-6);  // derivatives resume from the new velocity
  // Without the gap the same jump is a jolt.
  SampleConditioner plain;
  EffectsInput s = cruising();
  double peak = 0;
  for (int i = 1; i <= 200; ++i) {
    s.time = 80 + i * 0.005;
    if (i == 150) s.worldVelocityFps[2] += 10 / 0.3048;
    plain.ingest(s);
    peak = std::max(peak, plain.motionAt(s.time).accel[2]);
  }
  EXPECT_GT(peak, 1.0);
  EXPECT_LE(peak, 5 * kGravity) << "a jump of the simulator is no crash";
}

TEST_F(ConditionerTest, TouchdownNeedsTimeInTheAirAndASinkRate) {
  struct Case {
    double airborneSeconds, sinkMs, expected;
  };
  for (const Case k : {Case{0.2, 2, 0}, Case{0.5, 2, 2}, Case{0.5, -1, 0}, Case{1, 0.5, 0.5}}) {
    SampleConditioner cond;
    EffectsInput s = testing::parked();
    double time = 10;
    auto feedFor = [&](double seconds) {
      for (int i = 0; i < std::lround(seconds / 0.005); ++i) {
        time += 0.005;
        s.time = time;
        cond.ingest(s);
      }
    };
    feedFor(1);
    s.onGround = false;
    s.verticalSpeedFpm = -k.sinkMs * kFpmPerMetrePerSecond;
    feedFor(k.airborneSeconds);
    s.onGround = true;
    s.verticalSpeedFpm = 0;
    feedFor(0.1);
    EXPECT_NEAR(cond.takeTouchdown(), k.expected, 1e-9) << k.airborneSeconds << " " << k.sinkMs;
    EXPECT_EQ(cond.takeTouchdown(), 0);  // taken once
  }
}

TEST_F(ConditionerTest, StallAngleAndOneJoltPerThreeSeconds) {
  feed(0.5);
  EXPECT_EQ(c.stallAngleDeg(), kDefaultStallAngleDeg);
  in.alphaDeg = 14;
  in.stallWarning = true;
  feed(0.1);
  EXPECT_EQ(c.stallAngleDeg(), 14);
  in.alphaDeg = 15;
  // A g break: 1.3 g then 0.9 g (drop 0.4 g: size 1.33), twice within 3 s.
  auto breakOnce = [&] {
    in.gForce = 1.3;
    feed(0.1);
    in.gForce = 0.9;
    feed(0.1);
  };
  breakOnce();
  EXPECT_NEAR(c.takeJolt(), 0.4 / 0.3, 0.01);  // the peak decays for one sample
  in.gForce = 1;
  feed(1);
  breakOnce();
  EXPECT_EQ(c.takeJolt(), 0);
  feed(2);
  breakOnce();
  EXPECT_GT(c.takeJolt(), 0);
  // Below the stall angle a g drop is no stall break.
  in.alphaDeg = 5;
  feed(3.5);
  breakOnce();
  EXPECT_EQ(c.takeJolt(), 0);
}

TEST_F(ConditionerTest, InvalidAndOutOfOrderSamplesAreIgnored) {
  feed(0.5);
  const double newest = c.newestTime();
  EffectsInput old = in;
  old.time = newest - 0.01;
  old.worldVelocityFps[2] += 100;
  c.ingest(old);
  EffectsInput broken = in;
  broken.time = newest + 0.001;
  broken.gForce = std::numeric_limits<double>::infinity();
  c.ingest(broken);
  EXPECT_EQ(c.newestTime(), newest);
  EXPECT_EQ(c.newest().worldVelocityFps[2], in.worldVelocityFps[2]);
}

}  // namespace
}  // namespace zelto::camera
