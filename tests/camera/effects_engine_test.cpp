// The effects engine over simulated flights: levels, liveness, slew, the horizon hold, laying on
// and taking off the eye, and the physical sanity of each effect.
#include <array>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "camera/effects_apply.h"
#include "camera/effects_engine.h"
#include "tests/camera/effects_flight.h"

namespace zelto::camera {
namespace {

using namespace testing;

constexpr std::uint8_t kFull = 100;

// A flight that touches every effect: engines running, taxi over grass, take-off into
// turbulence, a stall with a g break, a landing.
void everythingFlight(EffectsFlight& f) {
  f.state = rolling(15, 5);
  f.state.engineRpm[0] = f.state.propRpm[0] = 2300;
  f.state.combustion[0] = true;
  f.state.aircraftWindKnots[0] = 10;
  f.run(2, [](EffectsInput& s, double t) { s.aircraftWindKnots[0] = 10 + 8 * std::sin(7 * t); });
  const EffectsInput engines = f.state;
  f.state = cruising();
  for (int i = 0; i < 4; ++i) {
    f.state.engineRpm[i] = engines.engineRpm[i];
    f.state.propRpm[i] = engines.propRpm[i];
    f.state.combustion[i] = engines.combustion[i];
  }
  f.run(2, [](EffectsInput& s, double t) {
    s.aircraftWindKnots[1] = 12 * std::sin(5 * t);
    s.headingDeg = 20 * std::sin(0.5 * t);
    s.bankDeg = 30 * std::sin(0.5 * t);
  });
  f.state.alphaDeg = 18;
  f.state.stallWarning = true;
  f.state.gForce = 1.4;
  f.run(0.3);
  f.state.gForce = 0.7;
  f.run(1);
  f.state.verticalSpeedFpm = -400;
  f.run(0.5);
  f.state = rolling(25, 0);
  f.run(2);
}

TEST(EffectsEngineTest, AllLevelsZeroGiveExactlyZero) {
  EffectsFlight f;
  everythingFlight(f);
  ASSERT_FALSE(f.outputs.empty());
  for (const EffectsOutput& o : f.outputs) {
    ASSERT_TRUE(isZero(o));
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(o.offsetRate[i], 0);
      ASSERT_EQ(o.angleRates[i], 0);
    }
  }
  // The same flight at full levels moves the eye and shakes it.
  EffectsFlight full;
  full.setAllLevels(kFull);
  everythingFlight(full);
  EXPECT_GT(spreadOf(full.outputs, 0, upOffset).maxAbs, 0.001);
  EXPECT_GT(spreadOf(full.outputs, 0, bankAngle).maxAbs, 0.1);
  EXPECT_GT(full.outputs[150].oscillators[0].frequencyHz, 0);
}

TEST(EffectsEngineTest, EffectsStandStillOnceSamplesStop) {
  EffectsFlight f;
  f.setAllLevels(kFull);
  f.state = rolling(20, 3);
  f.state.engineRpm[0] = f.state.propRpm[0] = 2000;
  f.run(2);
  const EffectsOutput moving = f.outputs.back();
  EXPECT_GT(moving.oscillators[0].frequencyHz, 0);
  f.sampling = false;
  f.run(0.1);  // the newest sample is 0.1 s old: still live
  f.run(0.05);
  const EffectsOutput first = f.outputs[f.outputs.size() - 5];
  const EffectsOutput& last = f.outputs.back();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(last.offset[i], first.offset[i]);
    EXPECT_EQ(last.angles[i], first.angles[i]);
    EXPECT_EQ(last.offsetRate[i], 0);
  }
  EXPECT_EQ(last.oscillators[0].frequencyHz, 0);
  // Samples again: the model moves on.
  f.sampling = true;
  f.run(0.2);
  EXPECT_NE(f.outputs.back().offset[1], last.offset[1]);
}

TEST(EffectsEngineTest, SlewFadesOutOverOneSecondAndBackIn) {
  EffectsFlight f;
  f.levels[Effect::HorizonHold] = kFull;
  f.state = cruising();
  f.state.bankDeg = 30;
  f.run(15);
  const double held = f.outputs.back().angles[2];
  EXPECT_NEAR(held, 0.28 * 30, 0.01);
  f.state.slew = true;
  f.run(0.5);
  EXPECT_NEAR(f.engine.fade(), 0.5, 1e-9);
  // smoothstep(0.5) = 0.5, and the hold itself lets go (slewing tells no bank) with its 2 s.
  EXPECT_NEAR(f.outputs.back().angles[2], held * 0.5 * std::exp(-0.25), 0.05);
  f.run(0.5);
  EXPECT_EQ(f.outputs.back().angles[2], 0);
  // The hold restarts from level after slew, fading in.
  f.state.slew = false;
  f.run(0.3);
  EXPECT_LT(std::fabs(f.outputs.back().angles[2]), 0.2 * held);
}

TEST(EffectsEngineTest, HorizonHoldOverBank) {
  struct Case {
    double bankDeg, holdDeg;
  };
  // 28 % of the bank, fading out between 60 and 110 degrees of bank.
  for (const Case c : {Case{0, 0}, Case{30, 8.4}, Case{-60, -16.8}, Case{85, 0.28 * 85 * 0.5},
                       Case{110, 0}, Case{150, 0}, Case{-250, 0.28 * 110 * (1 - smoothstep01(1))}}) {
    EffectsFlight f;
    f.levels[Effect::HorizonHold] = kFull;
    f.state = cruising();
    f.state.bankDeg = c.bankDeg;
    f.run(15);
    EXPECT_NEAR(f.outputs.back().angles[2], c.holdDeg, 0.01) << c.bankDeg;
  }
  EffectsFlight half;
  half.levels[Effect::HorizonHold] = 50;
  half.state = cruising();
  half.state.bankDeg = 60;
  half.run(15);
  EXPECT_NEAR(half.outputs.back().angles[2], 8.4, 0.01);
}

TEST(EffectsEngineTest, ViewKindChangeRestartsTheBodyModel) {
  EffectsFlight f;
  f.levels[Effect::Inertia] = kFull;
  f.state = rolling(30, 0);
  f.run(2);
  // Braking at 3 m/s^2 throws the head forward.
  f.run(1, [](EffectsInput& s, double) { s.worldVelocityFps[2] -= 3 * kSampleStep * kFpsPerMetrePerSecond; });
  EXPECT_GT(f.outputs.back().offset[2], 0.005);
  // The exterior view (no inertia there) starts from rest: nothing of the head carries over.
  f.exterior = true;
  f.levels[Effect::Inertia] = 0;
  f.run(0.01, [](EffectsInput& s, double) { s.worldVelocityFps[2] -= 3 * kSampleStep * kFpsPerMetrePerSecond; });
  EXPECT_EQ(f.outputs.back().offset[2], 0);
  EXPECT_EQ(f.outputs.back().angles[1], 0);
}

// ---- Laying the effects on the eye ----

TEST(EffectsApplyTest, OffsetsRoundAnglesWrapAndClamp) {
  EyeOutput rig;
  rig.eye = {32760, -10, 0, 32760, 16000, -16000, 64};
  EffectsOutput fx;
  fx.offset[0] = 1.0;          // +256: saturates
  fx.offset[1] = -0.5 / 256;   // -0.5 unit: rounds away from zero
  fx.offset[2] = 0.4 / 256;    // rounds to 0
  fx.angles[0] = 1.0;          // +182.04: wraps past 32767
  fx.angles[1] = -10.0;        // pitch = rig - (-1820): clamped to 16384
  fx.angles[2] = 10.0;         // bank = rig - 1820: clamped to -16384
  AppliedEffects memory;
  const EyeOutput out = applyEffects(rig, rig.eye, fx, 7, 2, memory);
  EXPECT_EQ(out.eye.offsetX, 32767);
  EXPECT_EQ(out.eye.offsetY, -11);
  EXPECT_EQ(out.eye.offsetZ, 0);
  EXPECT_EQ(out.eye.heading, static_cast<std::int16_t>(32760 + 182 - 65536));
  EXPECT_EQ(out.eye.pitch, 16384);
  EXPECT_EQ(out.eye.bank, -16384);
  EXPECT_TRUE(out.positionChanged);
  EXPECT_TRUE(out.anglesChanged);
  EXPECT_TRUE(memory.applied);

  // Next tick: the simulator holds what was written; taking the effects off gives the rig's own.
  EyeState read = out.eye;
  EXPECT_EQ(removeEffects(memory, 7, 2, read), RemoveResult::Subtracted);
  EXPECT_EQ(read.offsetX, rig.eye.offsetX);
  EXPECT_EQ(read.offsetY, rig.eye.offsetY);
  EXPECT_EQ(read.heading, rig.eye.heading);
  EXPECT_EQ(read.pitch, rig.eye.pitch);
  EXPECT_EQ(read.bank, rig.eye.bank);
}

TEST(EffectsApplyTest, ZeroEffectsWriteNothingBeyondTheRig) {
  EyeOutput rig;
  rig.eye = {100, 200, 300, 400, 500, 600, 64};
  AppliedEffects memory;
  const EyeOutput out = applyEffects(rig, rig.eye, EffectsOutput{}, 7, 2, memory);
  EXPECT_FALSE(out.positionChanged);
  EXPECT_FALSE(out.anglesChanged);
  EXPECT_FALSE(memory.applied);
  EyeState read = rig.eye;
  EXPECT_EQ(removeEffects(memory, 7, 2, read), RemoveResult::Nothing);
}

TEST(EffectsApplyTest, AnotherViewGetsTheRigValuesBack) {
  EyeOutput rig;
  rig.eye = {0, 0, 0, 0, 0, 0, 64};
  EffectsOutput fx;
  fx.offset[1] = -0.03;
  AppliedEffects memory;
  applyEffects(rig, rig.eye, fx, 7, 2, memory);
  EyeState spot = {5, 5, 5, 5, 5, 5, 64};
  EXPECT_EQ(removeEffects(memory, 9, 4, spot), RemoveResult::RestoreView);
  EXPECT_FALSE(memory.applied);
  EXPECT_EQ(spot.offsetY, 5);  // the new view's eye is left alone
  EXPECT_EQ(memory.rig.offsetY, 0);
}

// ---- Physical sanity ----

// Lands at `sinkMs` after a second of approach; returns the outputs from the touchdown on.
std::vector<EffectsOutput> landing(double sinkMs) {
  EffectsFlight f;
  f.levels[Effect::Touchdown] = 50;
  f.state = cruising();
  f.state.verticalSpeedFpm = -sinkMs * kFpmPerMetrePerSecond;
  f.run(2);
  f.state = rolling(30, 0);
  f.outputs.clear();
  f.run(3);
  return f.outputs;
}

TEST(EffectsSanityTest, HarderLandingsDipMoreAndSettleWithinTwoSeconds) {
  double previousDip = 0;
  for (double sink : {1.0, 2.0, 4.0}) {
    const std::vector<EffectsOutput> out = landing(sink);
    const double dip = spreadOf(out, 0, upOffset).min;
    EXPECT_LT(dip, previousDip - 0.002) << sink;
    previousDip = dip;
    EXPECT_LT(spreadOf(out, 200, upOffset).maxAbs, 0.05 * std::fabs(dip)) << sink;
    // The pitch nod is over too; what lingers is the neck letting go of the load it took.
    EXPECT_LT(spreadOf(out, 200, pitchAngle).maxAbs, 0.3 * spreadOf(out, 0, pitchAngle).maxAbs) << sink;
  }
  EXPECT_LT(previousDip, -0.02);  // a 4 m/s arrival is felt
}

double rumbleSpread(double speedMs, std::int32_t surface, double weightKg = 1156.660544) {
  EffectsFlight f;
  f.levels[Effect::GroundRumble] = 50;
  AircraftProfile profile = defaultAircraftProfile();
  profile.maxWeightKg = weightKg;
  f.engine.setAircraft(profile);
  f.state = rolling(speedMs, surface);
  f.run(8);
  return spreadOf(f.outputs, 200, upOffset).rms;
}

TEST(EffectsSanityTest, RumbleBySurfaceSpeedAndWeight) {
  const double concrete = rumbleSpread(15, 0), grass = rumbleSpread(15, 5);
  EXPECT_GT(grass, 2 * concrete);
  EXPECT_GT(rumbleSpread(30, 5), 1.2 * grass);
  EXPECT_GT(rumbleSpread(15, 3), grass);           // bumpy grass
  EXPECT_LT(rumbleSpread(15, 5, 40000), 0.7 * grass);  // a heavy aircraft
}

TEST(EffectsSanityTest, NoShakeAtRestWithEnginesOff) {
  EffectsFlight f;
  f.setAllLevels(kFull);
  f.state = parked();
  f.run(4);
  const std::size_t from = 200;
  EXPECT_LT(spreadOf(f.outputs, from, upOffset).maxAbs, 1e-6);
  EXPECT_LT(spreadOf(f.outputs, from, pitchAngle).maxAbs, 1e-4);
  for (std::size_t i = from; i < f.outputs.size(); ++i) {
    EXPECT_EQ(f.outputs[i].oscillators[0].frequencyHz, 0);
    EXPECT_EQ(f.outputs[i].oscillators[1].frequencyHz, 0);
  }
}

TEST(EffectsSanityTest, EngineOscillatorsFollowThePropeller) {
  struct Case {
    std::int32_t type;
    double engineRpm, propRpm, once, second;  // expected frequencies, Hz
  };
  // Piston: once per revolution and the firing of 4 cylinders every other revolution; a zero
  // propeller speed is taken from the engine through the gear ratio (2 here); turboprop: blades.
  for (const Case c : {Case{kEnginePiston, 2400, 2400, 40, 80},
                       Case{kEnginePiston, 2400, 0, 20, 80},
                       Case{kEngineTurboprop, 30000, 1700, 1700 / 60.0, 1700 / 60.0 * 2}}) {
    EffectsFlight f;
    f.levels[Effect::EngineVibration] = 50;
    AircraftProfile profile = defaultAircraftProfile();
    profile.gearReductionRatio = 2;
    f.engine.setAircraft(profile);
    f.state.engineType = c.type;
    f.state.engineCount = 2;
    for (int i = 0; i < 2; ++i) {
      f.state.engineRpm[i] = c.engineRpm;
      f.state.propRpm[i] = c.propRpm;
      f.state.combustion[i] = true;
    }
    f.run(1);
    const EffectsOutput& o = f.outputs.back();
    EXPECT_NEAR(o.oscillators[0].frequencyHz, c.once, 1e-9);
    EXPECT_NEAR(o.oscillators[1].frequencyHz, c.second, 1e-9);
    EXPECT_NEAR(o.oscillators[2].frequencyHz, c.once, 1e-9);  // the second engine
    EXPECT_EQ(o.oscillators[4].frequencyHz, 0);               // no third engine
    EXPECT_GT(std::fabs(o.oscillators[0].sinOffsetMetres[0]), 0);
  }
}

TEST(EffectsSanityTest, HeavierAircraftBuzzLessAndGazeHoldCalmsSlowShaking) {
  auto firing = [](double weightKg, std::uint8_t gaze) {
    EffectsFlight f;
    f.levels[Effect::EngineVibration] = 100;
    f.levels[Effect::GazeHold] = gaze;
    AircraftProfile profile = defaultAircraftProfile();
    profile.maxWeightKg = weightKg;
    f.engine.setAircraft(profile);
    f.state.engineRpm[0] = f.state.propRpm[0] = 2400;
    f.state.combustion[0] = true;
    f.run(1.5);
    return f.outputs.back().oscillators[1];
  };
  const CameraOscillator light = firing(1156.660544, 0), heavy = firing(16 * 1156.660544, 0);
  EXPECT_NEAR(heavy.sinOffsetMetres[1] / light.sinOffsetMetres[1], 0.5, 0.2);
  // Gaze hold leaves the 80 Hz angular buzz mostly through (c = 6.0: 1 / (1 + c^2) = 0.027).
  const CameraOscillator held = firing(1156.660544, 100);
  const double buzz = std::hypot(held.sinAnglesDeg[1], held.cosAnglesDeg[1]);
  EXPECT_NEAR(buzz / std::fabs(light.sinAnglesDeg[1]), 1.0, 0.1);
  EXPECT_NE(held.cosAnglesDeg[1], 0);  // the eyes' lag turns part of it into the cosine
}

TEST(EffectsSanityTest, TurbulenceBuffetAndJoltBelongWhereTheyAre) {
  auto flight = [](std::uint8_t turbulence, std::uint8_t buffet, double alphaDeg, double gust) {
    EffectsFlight f;
    f.levels[Effect::Turbulence] = turbulence;
    f.levels[Effect::StallBuffet] = buffet;
    f.state = cruising();
    f.state.alphaDeg = alphaDeg;
    f.state.indicatedAirspeedKnots = 60;
    f.run(6, [gust](EffectsInput& s, double t) { s.aircraftWindKnots[1] = gust * std::sin(9 * t); });
    return spreadOf(f.outputs, 300, upOffset).rms;
  };
  const double calm = flight(100, 100, 3, 0);
  EXPECT_LT(calm, 1e-5);
  EXPECT_GT(flight(100, 0, 3, 15), 20 * std::max(calm, 1e-6));  // turbulence in gusts
  EXPECT_GT(flight(0, 100, 16, 0), 20 * std::max(calm, 1e-6));  // buffet at the stall
  EXPECT_LT(flight(0, 100, 8, 0), 1e-5);                        // none well below it
}

// ---- Bounds on the head ----

// Gusts as a sum of eight waves per axis between 0.15 and 2.5 Hz (knots of standard deviation
// along each horizontal axis, half of it vertically), in the aircraft's axes.
class Gusts {
 public:
  Gusts(double knots, std::uint32_t seed) : draws_(seed) {
    const double amplitude = knots * std::sqrt(2.0 / kWaves);
    for (int axis = 0; axis < 3; ++axis) {
      for (Wave& w : waves_[axis]) {
        w.radiansPerSecond = kTwoPi * 0.15 * std::pow(2.5 / 0.15, (draws_.uniform() + 1) / 2);
        w.phase = kPi * draws_.uniform();
        w.amplitude = axis == 1 ? amplitude / 2 : amplitude;
      }
    }
  }
  void blow(EffectsInput& s, double t) const {
    for (int axis = 0; axis < 3; ++axis) {
      s.aircraftWindKnots[axis] = 0;
      for (const Wave& w : waves_[axis]) s.aircraftWindKnots[axis] += w.amplitude * std::sin(w.radiansPerSecond * t + w.phase);
    }
  }

 private:
  static constexpr int kWaves = 8;
  struct Wave {
    double amplitude, radiansPerSecond, phase;
  };
  Xorshift draws_;
  std::array<std::array<Wave, kWaves>, 3> waves_{};
};

// The largest distance of pitch and bank from `rest` over outputs [from, to).
double largestTurn(const std::vector<EffectsOutput>& out, std::size_t from, std::size_t to, const EffectsOutput& rest) {
  double largest = 0;
  for (std::size_t i = from; i < to && i < out.size(); ++i) {
    for (int axis : {1, 2}) largest = std::max(largest, std::fabs(out[i].angles[axis] - rest.angles[axis]));
  }
  return largest;
}

// Strong gusts with turbulence and inertia at full level and no gaze hold (the head's own
// motion): the head nods and rocks by a few degrees, no offset builds up or lingers, and the
// shake dies away with the gusts. Low down the air is choppy, high up it is ridden through.
TEST(EffectsBoundsTest, StrongTurbulenceMovesTheHeadAFewDegreesAndLeavesNothingBehind) {
  for (const double heightMetres : {30.0, 150.0, 600.0}) {
    for (const std::uint32_t seed : {7u, 11u}) {
      EffectsFlight f;
      f.levels = defaultEffectLevels(ViewKind::Interior);
      f.levels[Effect::Inertia] = kFull;
      f.levels[Effect::Turbulence] = kFull;
      f.levels[Effect::GazeHold] = 0;
      f.state = cruising();
      f.state.altitudeAboveGroundFeet = heightMetres / 0.3048;
      f.state.pitchDeg = -3;  // nose up: a steady load on the head
      f.run(2);
      const EffectsOutput rest = f.outputs.back();
      const Gusts gusts(12, seed);
      const double start = f.now;
      f.run(12, [&](EffectsInput& s, double t) { gusts.blow(s, t - start); });
      const std::size_t stopped = f.outputs.size();
      f.run(5, [](EffectsInput& s, double) {
        for (double& w : s.aircraftWindKnots) w = 0;
      });
      const double during = largestTurn(f.outputs, 200, stopped, rest);
      EXPECT_LT(during, 5.0) << heightMetres << " m, seed " << seed;
      // From 2 s after the gusts on, no offset is left (the mean is back at rest), and what shakes
      // on follows the fading estimate of the gusts.
      const std::size_t settled = stopped + 200;
      for (int axis : {1, 2}) {
        double mean = 0;
        for (std::size_t i = settled; i < f.outputs.size(); ++i) mean += f.outputs[i].angles[axis];
        mean /= static_cast<double>(f.outputs.size() - settled);
        EXPECT_NEAR(mean, rest.angles[axis], 0.25) << heightMetres << " m, seed " << seed << ", axis " << axis;
      }
      EXPECT_LT(largestTurn(f.outputs, settled, f.outputs.size(), rest), 0.5 * during + 0.05)
          << heightMetres << " m, seed " << seed;
    }
  }
}

// Entering a view (the engine reset, as the camera does on a view change) in steady flight or
// standing still shows the picture as it rests at once: nothing settles, nothing ramps in.
TEST(EffectsBoundsTest, EnteringAViewStartsAtRest) {
  struct Case {
    const char* name;
    EffectsInput state;
    std::function<void(EffectsInput&, double)> fly;
    double restingBankDeg;  // the horizon hold's lean
  };
  EffectsInput climbing = cruising();
  climbing.pitchDeg = -5;  // nose up
  // A coordinated turn to the right at 20 degrees of bank: the load along the seat, none sideways.
  EffectsInput turning = cruising();
  turning.bankDeg = -20;  // the simulator counts left wing down positive
  turning.gForce = 1 / std::cos(20 * kPi / 180);
  const double speedFps = turning.worldVelocityFps[2];
  const double turnRate = kGravity * std::tan(20 * kPi / 180) / (speedFps / kFpsPerMetrePerSecond);
  const auto turn = [=](EffectsInput& s, double t) {
    const double heading = turnRate * t;
    s.headingDeg = std::remainder(heading * 180 / kPi, 360.0);
    s.worldVelocityFps[0] = speedFps * std::sin(heading);
    s.worldVelocityFps[2] = speedFps * std::cos(heading);
  };
  EffectsInput taildragger = parked();
  taildragger.pitchDeg = -12;
  taildragger.engineCount = 0;
  for (const Case& c : {Case{"climbing", climbing, {}, 0}, Case{"turning", turning, turn, -0.28 * 20},
                        Case{"standing taildragger", taildragger, {}, 0}}) {
    EffectsFlight f;
    f.setAllLevels(kFull);
    f.levels[Effect::GazeHold] = 0;
    f.state = c.state;
    f.exterior = true;
    f.run(2, c.fly);
    f.engine.resetEffects();
    f.exterior = false;
    f.outputs.clear();
    f.run(3, c.fly);
    const EffectsOutput& rested = f.outputs.back();
    EXPECT_NEAR(rested.angles[1], 0, 0.5) << c.name;
    EXPECT_NEAR(rested.angles[2], c.restingBankDeg, 0.5) << c.name;
    for (std::size_t i = 0; i < f.outputs.size(); ++i) {
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_NEAR(f.outputs[i].angles[axis], rested.angles[axis], 0.02) << c.name << " at tick " << i << ", axis " << axis;
        ASSERT_NEAR(f.outputs[i].offset[axis], rested.offset[axis], 0.0002) << c.name << " at tick " << i;
        ASSERT_NEAR(f.outputs[i].angleRates[axis], 0, 0.5) << c.name << " at tick " << i << ", axis " << axis;
      }
    }
  }
}

}  // namespace
}  // namespace zelto::camera
