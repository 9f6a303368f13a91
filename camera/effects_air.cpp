/*
 * Works out, for each step of length h, the felt accelerations and angular inputs the air adds to
 * the eye. step calls turbulence, then buffet, then jolt, and each adds into the same AirFeel. All
 * three draw on the one rng_, so the same seed and the same inputs repeat the same motion only if
 * the calls keep this order. A turbulence step on the ground fills groundWind instead of accel and
 * angular.
 */
#include "camera/effects_air.h"

#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kMinTurbulenceAirspeedMs = 15.0;
constexpr double kMinCornerHeightMetres = 30.0, kMaxCornerHeightMetres = 600.0;
constexpr double kVerticalGustWeight = 0.0476;  // per m/s of airspeed
constexpr double kLateralGustWeight = 0.008;
constexpr double kRollGustWeight = 0.008;
constexpr double kPitchGustWeight = 0.08;
constexpr double kGroundGustLengthMetres = 30.0;
constexpr double kMinGroundWindMs = 3.0;
constexpr double kGroundHeaveWeight = 0.02, kGroundRollWeight = 0.016, kGroundPitchWeight = 0.008;

constexpr double kBuffetOnsetDeg = 4.0;    // below the stall angle
constexpr double kBuffetFullDeg = 1.5;     // above it
constexpr double kBuffetReferenceKnots = 50.0;
constexpr double kMaxBuffetAirspeedGain = 2.5;
constexpr double kBuffetHz[4] = {7.5, 9.0, 6.0, 8.0};
constexpr double kBuffetDamping = 0.13;
constexpr double kBuffetLagSeconds = 0.015;
constexpr double kBuffetLagWeight = 0.35;
constexpr double kBuffetVerticalWeight = 1.2;
constexpr double kBuffetLateralWeight = 0.5;
constexpr double kBuffetPitchWeight = 0.8, kBuffetBankWeight = 1.2;

constexpr double kJoltPulseSeconds = 0.4;  // the wing lets go and catches again
constexpr double kJoltVerticalWeight = 3.0;
constexpr double kJoltPitchWeight = 5.0, kJoltBankWeight = 2.0;
constexpr double kJoltLagRate = 1.0;       // per second

}  // namespace

// strength is the turbulence level times the gust speed; on the ground the corner is a time, gust
// length over wind speed: 10 m/s of gust-scaled wind gives 30 / 10 = 3 s, and anything under 3 m/s
// gives 10 s.
void AirForcing::turbulence(const AirStep& in, const AircraftFactors& f, double h, AirFeel& feel) {
  const double strength = in.turbulence * in.gustSpeedMs;
  if (in.onGround) {
    const double u = in.meanWindMs * f.gustGain;
    const double corner = kGroundGustLengthMetres / std::max(u, kMinGroundWindMs);
    // The gust outputs land in groundWind as heave, roll, pitch: gust_[1] feeds index 2 and
    // gust_[2] index 1.
    feel.groundWind[0] = kGroundHeaveWeight * u * gust_[0].step(rng_, strength, corner, h);
    feel.groundWind[2] = kGroundRollWeight * u * gust_[1].step(rng_, strength, corner, h);
    feel.groundWind[1] = kGroundPitchWeight * u * gust_[2].step(rng_, strength, corner, h);
    return;
  }
  // Airspeed is floored at 15 m/s and height clamped to 30..600 m, so the corner stays bounded:
  // 300 m at 60 m/s gives 5 s, and the sideways gust 10 s.
  const double v = std::max(in.trueAirspeedMs, kMinTurbulenceAirspeedMs);
  const double corner = std::clamp(in.heightAboveGroundMetres, kMinCornerHeightMetres,
                                   kMaxCornerHeightMetres) / v;
  // Air that changes slowly (high up, flying fast) is ridden through; its quick part is felt.
  const NoiseSpread felt = NoiseSpread::WithinCorner;
  const double vertical = gust_[0].step(rng_, strength, corner, h, felt);
  const double sideways = gust_[1].step(rng_, strength, 2 * corner, h, felt);
  const double pitching = gust_[2].step(rng_, strength, corner, h, felt);
  feel.accel[1] += kVerticalGustWeight * v * f.gustGain * vertical;
  feel.accel[0] += kLateralGustWeight * v * f.gustGain * sideways;
  feel.angular[2] += kRollGustWeight * v * f.gustGain * f.rollFactor * sideways;
  // Pitch is divided by sizeFactor; roll takes the sideways gust, scaled by rollFactor.
  feel.angular[1] += kPitchGustWeight * v / f.sizeFactor * f.gustGain * pitching;
}

void AirForcing::buffet(const AirStep& in, const AircraftFactors& f, double h, AirFeel& feel) {
  const double scale = f.buffetFrequencyScale;
  double r[4];
  for (int i = 0; i < 4; ++i) {
    // The four resonators and the lag are stepped every call, on the ground too, so their state
    // and the random draws run on whatever the aircraft does.
    r[i] = buffet_[i].step(rng_.noise(), 1.0, kTwoPi * kBuffetHz[i] * scale, kBuffetDamping, h);
  }
  buffetLag_ += lagFraction(h, kBuffetLagSeconds / scale) * (rng_.noise() - buffetLag_);
  if (in.onGround) return;
  // onset rises from 0 at 4 degrees below the stall angle to full at 1.5 degrees above it.
  const double onset = smoothstep(in.stallAngleDeg - kBuffetOnsetDeg,
                                  in.stallAngleDeg + kBuffetFullDeg, in.alphaDeg);
  // Airspeed against 50 kt, squared and times buffetGain, capped at 2.5: 100 kt with gain 1 gives
  // 4, capped to 2.5.
  const double airspeed = in.indicatedAirspeedKnots / kBuffetReferenceKnots;
  const double strength = onset *
                          std::min(airspeed * airspeed * f.buffetGain, kMaxBuffetAirspeedGain) *
                          in.stallBuffet;
  if (strength == 0) return;
  feel.accel[1] += (kBuffetLagWeight * buffetLag_ + r[0]) * strength * kBuffetVerticalWeight;
  feel.accel[0] += kBuffetLateralWeight * r[1] * strength;
  feel.angular[1] += kBuffetPitchWeight * r[2] * strength;
  feel.angular[2] += kBuffetBankWeight * f.rollFactor * r[3] * strength;
}

void AirForcing::startJolt(double signedSize) {
  // Restarts the pulse at zero time, replacing any jolt already running.
  joltSeconds_ = 0;
  joltSize_ = signedSize;
}

void AirForcing::jolt(const AircraftFactors& f, double h, AirFeel& feel) {
  double pulse = 0;
  // A half sine over 0.4 s; once it has run, joltSeconds_ is -1 and pulse stays 0.
  if (joltSeconds_ >= 0) {
    pulse = std::sin(kPi * joltSeconds_ / kJoltPulseSeconds) * f.joltGain;
    joltSeconds_ += h;
    if (joltSeconds_ >= kJoltPulseSeconds) joltSeconds_ = -1;
  }
  // The load comes off and the nose drops whichever wing goes; the sign picks the wing.
  const double size = std::fabs(joltSize_);
  feel.accel[1] += -kJoltVerticalWeight * pulse * size;
  // The pitch and bank lags move towards their target by kJoltLagRate * h each step (1% at h =
  // 0.01 s) and are added every step, so they keep decaying after the pulse ends.
  joltPitchLag_ += kJoltLagRate * h * (-kJoltPitchWeight * pulse * size - joltPitchLag_);
  joltBankLag_ += kJoltLagRate * h * (kJoltBankWeight * f.rollFactor * pulse * joltSize_ - joltBankLag_);
  feel.angular[1] += joltPitchLag_;
  feel.angular[2] += joltBankLag_;
}

AirFeel AirForcing::step(const AirStep& in, const AircraftFactors& f, double h) {
  AirFeel feel;
  // A zero or negative step returns an empty feel without advancing any state.
  if (h <= 0) return feel;
  turbulence(in, f, h, feel);
  buffet(in, f, h, feel);
  jolt(f, h, feel);
  return feel;
}

}  // namespace zelto::camera
