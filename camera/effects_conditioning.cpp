/*
 * Turns the simulator's samples into filtered body motion, wind figures and one-time impulses for
 * the effect models. ingest drops invalid or out-of-order samples and clears the state for each
 * slew sample. The first later sample restarts from it, and each sample after that feeds the steps
 * in turn: gap detection, motion conditioning, wind, touchdown, stall. Motion comes from
 * differencing world velocity and attitude between samples, then low-pass filtering the results.
 * motionAt interpolates between the last two filtered states so substeps between samples see
 * smooth input, and takeTouchdown and takeJolt each hand out an armed impulse once.
 */
#include "camera/effects_conditioning.h"

#include <algorithm>
#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kMetresPerFoot = 0.3048;
// Feet per minute to metres per second: 0.3048 / 60.
constexpr double kSinkMetresPerSecondPerFpm = 0.00508;
constexpr double kDegToRad = kPi / 180.0;

constexpr double kGapSeconds = 0.1;            // a longer gap suspends the derivatives ...
constexpr double kSuspendSeconds = 0.5;        // ... for this long after it
constexpr double kMaxFilterStepSeconds = 0.1;
constexpr double kAccelCutoffHz = 5.0;
constexpr double kRateCutoffHz = 6.0;
constexpr double kAngularAccelCutoffHz = 4.0;
constexpr double kWindMeanSeconds = 1.5;
constexpr double kTurbulenceEnergySeconds = 2.0;
constexpr double kGustPerRootEnergy = 1.2;

// Beyond these the simulator has moved the aircraft (a reset, a teleport), not flown it.
constexpr double kMaxFeltAccel = 5 * kGravity;       // m/s^2
constexpr double kMaxAngularAccel = 50.0;            // rad/s^2
constexpr double kTouchdownAirborneSeconds = 0.3;  // shorter hops are not landings
constexpr double kTouchdownHoldSeconds = 0.35;     // the simulator's own g spike is not felt twice

constexpr double kStallLearnMinAirspeedKnots = 30.0;
constexpr double kStallLearnMinAlphaDeg = 6.0, kStallLearnMaxAlphaDeg = 30.0;
constexpr double kBreakAlphaMarginDeg = 1.0;
constexpr double kBreakMinAirspeedKnots = 15.0;
constexpr double kPeakDecayGPerSecond = 0.2;
constexpr double kBreakMinDropG = 0.15;
constexpr double kJoltIntervalSeconds = 3.0;
constexpr double kJoltDropPerSize = 0.3;
constexpr double kMinJoltSize = 0.5, kMaxJoltSize = 1.5;

// Time constant of a first-order cutoff; 5 Hz gives about 0.032 s.
double cutoffTau(double hz) { return 1.0 / (kTwoPi * hz); }

// The world vector w in body axes.
void toBody(const Attitude& r, const double (&w)[3], double (&out)[3]) {
  // Multiplies by the transpose: each column of m is a body axis in world axes, so its dot product
  // with w is that body component.
  for (int c = 0; c < 3; ++c) out[c] = r.m[0][c] * w[0] + r.m[1][c] * w[1] + r.m[2][c] * w[2];
}
void toWorld(const Attitude& r, const double (&b)[3], double (&out)[3]) {
  // Multiplies by m itself, undoing toBody for the rotations attitudeOf builds.
  for (int row = 0; row < 3; ++row) out[row] = r.m[row][0] * b[0] + r.m[row][1] * b[1] + r.m[row][2] * b[2];
}

// Body rates (heading, pitch, bank in the effects' sense) of the turn from `before` to `after`
// over `delta`: the antisymmetric part of after * before^T is the world rate's skew matrix.
void bodyRates(const Attitude& after, const Attitude& before, double delta, double (&out)[3]) {
  double p[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      p[i][j] = after.m[i][0] * before.m[j][0] + after.m[i][1] * before.m[j][1] +
                after.m[i][2] * before.m[j][2];
    }
  }
  // Halving the difference takes the antisymmetric part; dividing by delta turns the small turn
  // angle into a rate. delta is positive because ingest only passes strictly later samples.
  const double k = 0.5 / delta;
  const double world[3] = {(p[2][1] - p[1][2]) * k, (p[0][2] - p[2][0]) * k, (p[1][0] - p[0][1]) * k};
  double body[3];
  toBody(after, world, body);
  // About up: forward turns to the right. About right: forward turns down. About forward: the
  // right wing rises.
  out[0] = body[1];
  out[1] = -body[0];
  out[2] = -body[2];
}

}  // namespace

Attitude attitudeOf(double headingDeg, double pitchDeg, double bankDeg) {
  const double psi = headingDeg * kDegToRad;
  // Both angles are negated so that `up` lifts the nose and `right` lowers the right wing in the
  // rotation below.
  const double up = -pitchDeg * kDegToRad;    // nose up
  const double right = -bankDeg * kDegToRad;  // right wing down
  const double sp = std::sin(psi), cp = std::cos(psi), su = std::sin(up), cu = std::cos(up);
  const double sr = std::sin(right), cr = std::cos(right);
  // Heading, then pitch: at heading 0 and pitch 0 this gives right east (1,0,0), up (0,1,0),
  // forward north (0,0,1); at heading 90, forward is east and right is south.
  const double levelRight[3] = {cp, 0, -sp};
  const double levelUp[3] = {-sp * su, cu, -cp * su};
  const double forward[3] = {sp * cu, su, cp * cu};
  Attitude a;
  for (int i = 0; i < 3; ++i) {
    // Bank turns right and up about forward, which stays as it is.
    a.m[i][0] = levelRight[i] * cr - levelUp[i] * sr;
    a.m[i][1] = levelUp[i] * cr + levelRight[i] * sr;
    a.m[i][2] = forward[i];
  }
  return a;
}

void SampleConditioner::reset() {
  // Slew state and newest time survive the reset, so older samples stay rejected and the slew fade
  // keeps running.
  const bool slewing = slewing_;
  const double newest = newestTime_;
  *this = SampleConditioner{};
  slewing_ = slewing;
  newestTime_ = newest;
}

void SampleConditioner::ingest(const EffectsInput& in) {
  // Requiring a strictly later time keeps every delta below positive, even for repeated or
  // reordered samples.
  if (!effectsInputValid(in) || in.time <= newestTime_) return;
  newestTime_ = in.time;
  slewing_ = in.slew;
  if (in.slew) {
    // Every slew sample clears the state, so seen_ is false and the first sample after slew starts
    // afresh.
    reset();
    return;
  }
  if (!seen_) {
    *this = SampleConditioner{};
    seen_ = true;
    newestTime_ = in.time;
    // Both copies hold this sample, so the next one's touchdown and stall-warning edges compare
    // against it.
    newest_ = previous_ = in;
    attitude_ = attitudeOf(in.headingDeg, in.pitchDeg, in.bankDeg);
    motionTime_ = previousMotionTime_ = in.time;
    // A zero delta makes followWind take this wind as its mean outright.
    followWind(in, 0);
    return;
  }
  previous_ = newest_;
  newest_ = in;
  const double delta = in.time - previous_.time;
  // Samples 0.25 s apart exceed the gap, so derivatives stay suspended until 0.5 s after the new
  // sample.
  if (delta > kGapSeconds) suspendedUntil_ = in.time + kSuspendSeconds;
  const bool suspended = in.time < suspendedUntil_;
  conditionMotion(in, delta, suspended);
  followWind(in, delta);
  followTouchdown(in, delta);
  followStall(in, delta, suspended);
}

void SampleConditioner::feltAcceleration(const EffectsInput& in, const Attitude& attitude,
                                         const double (&worldAccel)[3]) {
  // Adding 1 g up makes the felt vector point up at rest, where the world acceleration is zero.
  const double felt[3] = {worldAccel[0], worldAccel[1] + kGravity, worldAccel[2]};
  toBody(attitude, felt, accelInput_);
  // During the touchdown hold, the vertical keeps its value from the sample before touchdown, so
  // the simulator's spike is not felt on top of the kick.
  if (in.time < holdVerticalUntil_) {
    accelInput_[1] = heldVertical_;
  } else {
    // The vertical comes from the g reading: 1 g gives 0, 1.5 g gives 0.5 × gravity.
    accelInput_[1] = (in.gForce - 1.0) * kGravity;
  }
  for (double& a : accelInput_) a = std::clamp(a, -kMaxFeltAccel, kMaxFeltAccel);
}

void SampleConditioner::conditionMotion(const EffectsInput& in, double delta, bool suspended) {
  const Attitude attitude = attitudeOf(in.headingDeg, in.pitchDeg, in.bankDeg);
  if (!suspended) {
    double world[3];
    for (int i = 0; i < 3; ++i) {
      world[i] = (in.worldVelocityFps[i] - previous_.worldVelocityFps[i]) * kMetresPerFoot / delta;
    }
    feltAcceleration(in, attitude, world);
    double rate[3];
    bodyRates(attitude, attitude_, delta, rate);
    for (int i = 0; i < 3; ++i) {
      // The angular acceleration is taken only between two unsuspended rates; the first rate after
      // a gap gives 0.
      angularAccelInput_[i] = ratePrimed_ ? std::clamp((rate[i] - rawRate_[i]) / delta,
                                                       -kMaxAngularAccel, kMaxAngularAccel)
                                          : 0.0;
      rawRate_[i] = rate[i];
      rateInput_[i] = rate[i];
    }
    ratePrimed_ = true;
    if (!motionKnown_) {
      // The first motion the samples tell: the filters start at it rather than rising from
      // nothing, as if the aircraft had flown so all along.
      for (int i = 0; i < 3; ++i) {
        accelFilter_[i].reset(accelInput_[i]);
        rateFilter_[i].reset(rateInput_[i]);
        motion_.accel[i] = accelInput_[i];
        motion_.angularRate[i] = rateInput_[i];
      }
      // Starting the interpolation span at the previous sample makes motionAt read the starting
      // values throughout it.
      motionTime_ = previous_.time;
      motionKnown_ = true;
    }
  } else {
    // While suspended, the inputs stay as last set and the filters below keep stepping towards
    // them.
    ratePrimed_ = false;  // the rate before the gap is no base for a derivative
  }
  attitude_ = attitude;
  // One long gap steps the filters as if at most 0.1 s had passed.
  const double d = std::min(delta, kMaxFilterStepSeconds);
  const double aAccel = lagFraction(d, cutoffTau(kAccelCutoffHz));
  const double aRate = lagFraction(d, cutoffTau(kRateCutoffHz));
  const double aAngular = lagFraction(d, cutoffTau(kAngularAccelCutoffHz));
  // The state before stepping is kept, so motionAt can interpolate across the span between
  // samples.
  previousMotion_ = motion_;
  previousMotionTime_ = motionTime_;
  for (int i = 0; i < 3; ++i) {
    motion_.accel[i] = accelFilter_[i].step(accelInput_[i], aAccel);
    motion_.angularRate[i] = rateFilter_[i].step(rateInput_[i], aRate);
    motion_.angularAccel[i] = angularAccelFilter_[i].step(angularAccelInput_[i], aAngular);
  }
  motionTime_ = in.time;
}

void SampleConditioner::followWind(const EffectsInput& in, double delta) {
  double world[3];
  toWorld(attitudeOf(in.headingDeg, in.pitchDeg, in.bankDeg), in.aircraftWindKnots, world);
  if (delta <= 0) {
    for (int i = 0; i < 3; ++i) windMeanKnots_[i] = world[i];
    return;
  }
  // The mean follows the world wind with a 1.5 s lag; the energy follows the squared deviation
  // from it with a 2 s lag.
  const double aMean = lagFraction(delta, kWindMeanSeconds);
  double squared = 0;
  for (int i = 0; i < 3; ++i) {
    windMeanKnots_[i] += aMean * (world[i] - windMeanKnots_[i]);
    const double diff = world[i] - windMeanKnots_[i];
    squared += diff * diff;
  }
  turbulenceEnergy_ += lagFraction(delta, kTurbulenceEnergySeconds) * (squared - turbulenceEnergy_);
}

void SampleConditioner::followTouchdown(const EffectsInput& in, double delta) {
  // A touchdown is a change from air to ground after more than 0.3 s airborne; shorter hops arm
  // nothing.
  if (in.onGround && !previous_.onGround && airborneSeconds_ > kTouchdownAirborneSeconds) {
    // Taken from the sample before contact: -600 fpm gives 3.048 m/s of sink.
    const double sink = -previous_.verticalSpeedFpm * kSinkMetresPerSecondPerFpm;
    if (sink > 0) {
      touchdownSize_ = sink;
      holdVerticalUntil_ = in.time + kTouchdownHoldSeconds;
      heldVertical_ = (previous_.gForce - 1.0) * kGravity;
    }
  }
  // Reset on the ground, accumulated in the air.
  airborneSeconds_ = in.onGround ? 0.0 : airborneSeconds_ + delta;
}

void SampleConditioner::followStall(const EffectsInput& in, double delta, bool suspended) {
  const double alpha = in.alphaDeg;
  // The stall angle is learnt on the rising edge of the warning, above 30 knots and between 6 and
  // 30 degrees of alpha.
  if (in.stallWarning && !previous_.stallWarning &&
      in.indicatedAirspeedKnots > kStallLearnMinAirspeedKnots && alpha > kStallLearnMinAlphaDeg &&
      alpha <= kStallLearnMaxAlphaDeg) {
    stallAngleDeg_ = alpha;
  }
  if (suspended) return;
  // The peak decays at 0.2 g per second but never drops below the current g; the drop is how far g
  // has fallen from it.
  peakG_ = std::max(peakG_ - kPeakDecayGPerSecond * delta, in.gForce);
  const double drop = peakG_ - in.gForce;
  if (!in.onGround && alpha >= stallAngleDeg_ - kBreakAlphaMarginDeg &&
      in.indicatedAirspeedKnots >= kBreakMinAirspeedKnots && drop > kBreakMinDropG &&
      in.time - lastJoltTime_ >= kJoltIntervalSeconds) {
    // A drop of 0.3 g gives size 1.0; a 0.6 g drop is capped at 1.5.
    joltSize_ = std::clamp(drop / kJoltDropPerSize, kMinJoltSize, kMaxJoltSize);
    lastJoltTime_ = in.time;
    // Resetting the peak stops the same drop from firing again.
    peakG_ = in.gForce;
  }
}

BodyMotion SampleConditioner::motionAt(double t) const {
  const double span = motionTime_ - previousMotionTime_;
  // Before a second filtered state exists, or at and after its time, the newest state holds.
  if (span <= 0 || t >= motionTime_) return motion_;
  const double w = std::clamp((t - previousMotionTime_) / span, 0.0, 1.0);
  BodyMotion m;
  for (int i = 0; i < 3; ++i) {
    m.accel[i] = previousMotion_.accel[i] + w * (motion_.accel[i] - previousMotion_.accel[i]);
    m.angularRate[i] = previousMotion_.angularRate[i] +
                       w * (motion_.angularRate[i] - previousMotion_.angularRate[i]);
    m.angularAccel[i] = previousMotion_.angularAccel[i] +
                        w * (motion_.angularAccel[i] - previousMotion_.angularAccel[i]);
  }
  return m;
}

double SampleConditioner::gustSpeedKnots() const {
  // Energy 4 knots² gives 2.4 knots.
  return kGustPerRootEnergy * std::sqrt(std::max(0.0, turbulenceEnergy_));
}

double SampleConditioner::meanWindKnots() const {
  return std::sqrt(windMeanKnots_[0] * windMeanKnots_[0] + windMeanKnots_[1] * windMeanKnots_[1] +
                   windMeanKnots_[2] * windMeanKnots_[2]);
}

double SampleConditioner::takeTouchdown() {
  // Clearing on take makes each armed impulse fire only once.
  const double s = touchdownSize_;
  touchdownSize_ = 0;
  return s;
}

double SampleConditioner::takeJolt() {
  const double s = joltSize_;
  joltSize_ = 0;
  return s;
}

}  // namespace zelto::camera
