#include "camera/effects_engine.h"

#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kMaxTickSeconds = 0.1;
constexpr double kStaleSampleSeconds = 0.1;  // older than this: the effects stand still
constexpr double kSubstepSeconds = 0.0025;
constexpr double kFadePerSecond = 1.0;
constexpr double kMetresPerSecondPerKnot = 0.514444;
constexpr double kMetresPerFoot = 0.3048;

constexpr double kTouchdownPitchKick = 0.12;  // rad/s per m/s of sink
constexpr double kTouchdownBankKick = 0.03;
constexpr double kTouchdownHeaveKick = 0.6;   // m/s per m/s of sink

constexpr double kHoldShare = 0.28;           // of the bank, at full level
constexpr double kHoldFadeStartDeg = 60.0, kHoldFadeSpanDeg = 50.0;
constexpr double kMaxHoldDeg = 30.0;
constexpr double kHoldRate = 0.5;             // per second

double wrapDeg(double a) {
  double r = std::fmod(a + 180.0, 360.0);
  if (r < 0) r += 360.0;
  return r - 180.0;
}

}  // namespace

bool isZero(const EffectsOutput& out) {
  for (int i = 0; i < 3; ++i) {
    if (out.offset[i] != 0 || out.angles[i] != 0) return false;
  }
  for (const CameraOscillator& o : out.oscillators) {
    if (o.frequencyHz != 0) return false;
  }
  return true;
}

void EffectsEngine::resetEffects() {
  conditioner_ = SampleConditioner{};
  body_.reset();
  ground_.reset();
  air_.reset();
  vibration_.reset();
  // A view is entered at full strength and at rest: the slew fade only fades out for slew and
  // back in after it, and the hold starts where it would have come to rest.
  fade_ = 1;
  holdDeg_ = 0;
  holdSettled_ = false;
  modelRan_ = false;
  output_ = previous_ = EffectsOutput{};
}

void EffectsEngine::ingestSample(const EffectsInput& in) { conditioner_.ingest(in); }

void EffectsEngine::setAircraft(const AircraftProfile& profile) {
  profile_ = profile;
  factors_ = deriveFactors(profile);
}

void EffectsEngine::fireImpulses(const EffectScales& levels) {
  const double sink = conditioner_.takeTouchdown();
  if (sink > 0) {
    const double size = sink * levels.touchdown;
    body_.kick(-size, -kTouchdownPitchKick * size * factors_.touchdownPitchLever,
               signs_.sign() * kTouchdownBankKick * size * factors_.touchdownRollLever);
    ground_.kickHeave(-kTouchdownHeaveKick * size);
  }
  const double jolt = conditioner_.takeJolt();
  if (jolt > 0) air_.startJolt(jolt * levels.stallJolt * signs_.sign());
}

GroundStep EffectsEngine::groundStep(const EffectScales& levels) const {
  const EffectsInput& in = conditioner_.newest();
  GroundStep g;
  g.onGround = conditioner_.seen() && in.onGround;
  g.groundSpeedMs = in.groundSpeedKnots * kMetresPerSecondPerKnot;
  g.surface = &surfaceSet(in.surfaceType);
  g.rumble = levels.groundRumble * levels.groundRumble;
  RunwayPlace place;
  if (g.onGround && in.hasPosition &&
      findRunwayPlace(runways_, in.latitudeDeg, in.longitudeDeg, in.headingDeg, place)) {
    g.lightOverlap = centrelineLightOverlap(place.lateralMetres, factors_.gearTrackM);
    g.onRunway = g.lightOverlap > 0;
    g.runwayAlongMetres = place.alongFromStartMetres;
    g.runwayDirection = place.headingCosine;
  }
  return g;
}

void EffectsEngine::runSubsteps(const EffectScales& levels, const BodyParameters& p, double dt,
                                double now) {
  if (dt <= 0) return;
  const int n = static_cast<int>(std::ceil(dt / kSubstepSeconds - 1e-9));
  const double h = dt / n;
  const EffectsInput& in = conditioner_.newest();
  GroundStep ground = groundStep(levels);
  const double alongAtSample = ground.runwayAlongMetres;
  AirStep air;
  air.onGround = ground.onGround;
  air.trueAirspeedMs = in.trueAirspeedKnots * kMetresPerSecondPerKnot;
  air.heightAboveGroundMetres = in.altitudeAboveGroundFeet * kMetresPerFoot;
  air.indicatedAirspeedKnots = in.indicatedAirspeedKnots;
  air.alphaDeg = in.alphaDeg;
  air.stallAngleDeg = conditioner_.stallAngleDeg();
  air.gustSpeedMs = conditioner_.gustSpeedKnots() * kMetresPerSecondPerKnot;
  air.meanWindMs = conditioner_.meanWindKnots() * kMetresPerSecondPerKnot;
  air.turbulence = levels.turbulence;
  air.stallBuffet = conditioner_.seen() ? levels.stallBuffet : 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = now - dt + (i + 1) * h;
    const BodyMotion motion = conditioner_.motionAt(t);
    const AirFeel airFeel = air_.step(air, factors_, h);
    for (int k = 0; k < 3; ++k) ground.windForce[k] = airFeel.groundWind[k];
    // The wheels roll on past the sample's position until the next sample.
    ground.runwayAlongMetres =
        alongAtSample + ground.groundSpeedMs * ground.runwayDirection * (t - conditioner_.newestTime());
    const GroundFeel groundFeel = ground_.step(ground, factors_, h);
    BodyInput body;
    for (int k = 0; k < 3; ++k) {
      body.accel[k] = levels.inertia * motion.accel[k] + airFeel.accel[k] + groundFeel.accel[k];
      body.angular[k] = levels.inertia * motion.angularAccel[k] + airFeel.angular[k];
    }
    body.angular[1] += groundFeel.pitch;
    body.angular[2] += groundFeel.bank;
    // Until the samples tell how the aircraft moves, the body waits: it settles on the first.
    if (conditioner_.motionKnown()) body_.step(p, body, levels.stiffness, h);
  }
}

double EffectsEngine::followHorizon(const EffectScales& levels, double dt) {
  // The simulator's bank counts left wing down as positive: leaning against it is the same
  // sign in the effects' sense, where bank counts to the right.
  const double bank = conditioner_.seen() ? wrapDeg(conditioner_.newest().bankDeg) : 0.0;
  const double w = std::clamp((std::fabs(bank) - kHoldFadeStartDeg) / kHoldFadeSpanDeg, 0.0, 1.0);
  const double target = std::clamp(levels.horizonHold * kHoldShare * bank * (1.0 - smoothstep01(w)),
                                   -kMaxHoldDeg, kMaxHoldDeg);
  if (!holdSettled_ && conditioner_.seen()) {
    holdDeg_ = target;
    holdSettled_ = true;
  }
  holdDeg_ += lagFraction(dt, 1.0 / kHoldRate) * (target - holdDeg_);
  return holdDeg_;
}

const EffectsOutput& EffectsEngine::evaluate(const EffectScales& levels, bool exterior, double dt,
                                             double now) {
  dt = std::isfinite(dt) ? std::clamp(dt, 0.0, kMaxTickSeconds) : 0.0;
  const double newest = conditioner_.newestTime();
  const bool live = newest >= 0 && std::isfinite(now) && now - newest <= kStaleSampleSeconds;
  const double liveDt = live ? dt : 0.0;

  const double before = fade_;
  fade_ += (conditioner_.slewing() ? -kFadePerSecond : kFadePerSecond) * liveDt;
  fade_ = std::clamp(fade_, 0.0, 1.0);
  if (exterior != exterior_ || (before > 0 && fade_ == 0)) {
    body_.reset();
    holdDeg_ = 0;
  }
  exterior_ = exterior;
  const BodyParameters& p = bodyParameters(exterior);
  if (live) fireImpulses(levels);
  runSubsteps(levels, p, liveDt, now);

  EffectsOutput out;
  if (live) {
    vibration_.step(conditioner_.newest(), profile_, factors_.massFactor, levels.engineVibration,
                    levels.gazeHold, liveDt, out.oscillators);
  }
  const double hold = followHorizon(levels, liveDt);
  const EyeEffect eye = body_.eye(p, levels.gazeHold, liveDt);
  const double f = smoothstep01(fade_);
  for (CameraOscillator& o : out.oscillators) {
    if (f == 0) o = CameraOscillator{};
    for (int i = 0; i < 3; ++i) {
      o.sinOffsetMetres[i] *= f;
      o.cosOffsetMetres[i] *= f;
      o.sinAnglesDeg[i] *= f;
      o.cosAnglesDeg[i] *= f;
    }
  }
  // The first picture after a view is entered stands at rest: there is nothing before it to
  // take a rate from (the cleared output is no motion of the eye).
  const bool continued = modelRan_;
  modelRan_ = modelRan_ || conditioner_.motionKnown();
  for (int i = 0; i < 3; ++i) {
    out.offset[i] = eye.offsetMetres[i] * f;
    out.angles[i] = (eye.anglesDeg[i] + (i == 2 ? hold : 0.0)) * f;
    if (!continued) continue;
    out.offsetRate[i] = dt > 0 ? (out.offset[i] - previous_.offset[i]) / dt : previous_.offsetRate[i];
    out.angleRates[i] = dt > 0 ? (out.angles[i] - previous_.angles[i]) / dt : previous_.angleRates[i];
  }
  output_ = previous_ = out;
  return output_;
}

}  // namespace zelto::camera
