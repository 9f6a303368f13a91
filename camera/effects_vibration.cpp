/*
 * Turns engine data into the periodic shake oscillators. Each engine slot owns two: the first
 * turns at the propeller's rate (imbalance), the second at the piston firing rate or the turboprop
 * blade-pass rate. step first random-walks each slot's roughness. targets then chooses
 * frequencies, strengths and sine and cosine amplitudes, and advance eases an envelope toward the
 * strength, carries a continuous phase and writes the CameraOscillator, with the angular part
 * reduced by the gaze hold. When targets sets nothing, an envelope decays toward silence instead
 * of stopping at once.
 */
#include "camera/effects_vibration.h"

#include <cmath>

namespace zelto::camera {

namespace {

// Strength goes with the square of prop rpm over this reference: 1200 rpm on a piston gives 0.25.
constexpr double kPistonReferenceRpm = 2400.0;
constexpr double kTurbopropReferenceRpm = 1700.0;
constexpr double kTurbopropShare = 0.5;
constexpr double kMinFiringRpm = 200.0;
// The firing roughness weight goes from 0.45 at 900 rpm or below to 0.10 at 2000 rpm or above,
// along a smoothstep.
constexpr double kRoughIdleRpm = 900.0, kSmoothCruiseRpm = 2000.0;
constexpr double kRoughnessAtIdle = 0.45, kRoughnessSmoothing = 0.35;
// Each roughness eases, with a 0.06 s lag, toward a uniform draw in [-1.7, 1.7).
constexpr double kRoughnessSpread = 1.7;
constexpr double kRoughnessSeconds = 0.06;
constexpr double kEnvelopeSeconds = 0.15;
constexpr double kMaxEnvelope = 4.0;
// An envelope at or below this writes an all-zero oscillator.
constexpr double kSilentEnvelope = 1e-6;
constexpr double kEyeLagSeconds = 0.012;  // the eyes cancel slow shaking, not fast

// Once per revolution: the propeller's imbalance moves the eye in a small circle (right and up)
// and nods it.
constexpr double kImbalanceOffsetMetres = 0.0003;
constexpr double kImbalanceHeadingDeg = 0.075, kImbalancePitchDeg = 0.05;
// Firing pulses of a piston engine: a vertical buzz, pitch and a little bank.
constexpr double kFiringOffsetMetres = 0.00021;
constexpr double kFiringPitchDeg = 0.147, kFiringBankDeg = 0.147 * 0.2;
// Blade pass of a turboprop.
constexpr double kBladeOffsetMetres = 0.0002;
constexpr double kBladePitchDeg = 0.04;

constexpr int kSin = 0, kCos = 1;

}  // namespace

void EngineVibration::targets(const EffectsInput& in, const AircraftProfile& profile, int slot,
                              double scale, Target& a, Target& b) const {
  const bool piston = in.engineType == kEnginePiston;
  const bool turboprop = in.engineType == kEngineTurboprop;
  if (!in.hasEngines || !(piston || turboprop) || slot >= in.engineCount) return;
  const double engineRpm = in.engineRpm[slot];
  const double prop = in.propRpm[slot] > 0 ? in.propRpm[slot]
                      : profile.gearReductionRatio > 0 ? engineRpm / profile.gearReductionRatio
                                                       : engineRpm;
  const double rough = roughness_[slot];
  a.frequencyHz = prop / 60.0;
  const double ratio = prop / (piston ? kPistonReferenceRpm : kTurbopropReferenceRpm);
  // At roughness of -1 or less the imbalance strength is 0.
  a.strength = ratio * ratio * (piston ? 1.0 : kTurbopropShare) * std::max(0.0, 1.0 + rough) * scale;
  a.offset[kSin][0] = a.offset[kCos][1] = kImbalanceOffsetMetres;
  a.angles[kSin][0] = kImbalanceHeadingDeg;
  a.angles[kCos][1] = kImbalancePitchDeg;
  if (piston) {
    if (!in.combustion[slot] || engineRpm <= kMinFiringRpm) return;
    // Half the cylinders fire per revolution: 2400 rpm with 4 cylinders gives 80 Hz.
    b.frequencyHz = engineRpm / 60.0 * 0.5 * profile.cylinders;
    const double roughness =
        kRoughnessAtIdle - kRoughnessSmoothing * smoothstep(kRoughIdleRpm, kSmoothCruiseRpm, engineRpm);
    b.strength = std::max(0.0, 1.0 + roughness * rough) * scale;
    b.offset[kSin][1] = kFiringOffsetMetres;
    b.angles[kSin][1] = kFiringPitchDeg;
    b.angles[kCos][2] = kFiringBankDeg;
  } else {
    // Blade pass: 1700 rpm with 4 blades gives about 113 Hz.
    b.frequencyHz = prop / 60.0 * profile.propellerBlades;
    b.strength = ratio * ratio * kTurbopropShare * scale;
    b.offset[kSin][1] = kBladeOffsetMetres;
    b.angles[kSin][1] = kBladePitchDeg;
  }
}

void EngineVibration::advance(Oscillator& o, const Target& t, double gazeHold, double dt,
                              CameraOscillator& out) {
  o.envelope += lagFraction(dt, kEnvelopeSeconds) * (std::min(t.strength, kMaxEnvelope) - o.envelope);
  // fmod keeps the phase within one turn; the correction handles a negative frequency.
  o.phase = std::fmod(o.phase + kTwoPi * t.frequencyHz * dt, kTwoPi);
  if (o.phase < 0) o.phase += kTwoPi;
  out = CameraOscillator{};
  if (o.envelope <= kSilentEnvelope || t.frequencyHz <= 0) return;
  out.frequencyHz = t.frequencyHz;
  out.phaseRad = o.phase;
  // The eyes hold the gaze with a 12 ms lag: the angular shake times 1 - g / (1 + j c).
  const double c = kTwoPi * t.frequencyHz * kEyeLagSeconds;
  const double keep = 1.0 - gazeHold / (1.0 + c * c);
  const double turn = gazeHold * c / (1.0 + c * c);
  for (int i = 0; i < 3; ++i) {
    out.sinOffsetMetres[i] = t.offset[kSin][i] * o.envelope;
    out.cosOffsetMetres[i] = t.offset[kCos][i] * o.envelope;
    const double s = t.angles[kSin][i] * o.envelope, k = t.angles[kCos][i] * o.envelope;
    // A complex product: the sine and cosine pair is scaled by keep and rotated by turn.
    out.sinAnglesDeg[i] = s * keep - k * turn;
    out.cosAnglesDeg[i] = k * keep + s * turn;
  }
}

void EngineVibration::step(const EffectsInput& engines, const AircraftProfile& profile,
                           double massFactor, double level, double gazeHold, double dt,
                           CameraOscillator (&out)[kOscillatorCount]) {
  const double a = lagFraction(dt, kRoughnessSeconds);
  for (int slot = 0; slot < kEffectEngineSlots; ++slot) {
    // One rng serves every slot in slot order, so each slot's roughness depends on the draws made
    // before it.
    roughness_[slot] += a * (kRoughnessSpread * rng_.uniform() - roughness_[slot]);
    Target first, second;
    targets(engines, profile, slot, massFactor * level, first, second);
    // Slot n writes oscillators 2n and 2n + 1.
    advance(oscillators_[2 * slot], first, gazeHold, dt, out[2 * slot]);
    advance(oscillators_[2 * slot + 1], second, gazeHold, dt, out[2 * slot + 1]);
  }
}

}  // namespace zelto::camera
