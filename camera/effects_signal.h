// Small signal blocks shared by the effect models: random numbers, the road hash, first-order
// low-passes, band-limited noise and resonators. Every block takes its time step; none reads a
// clock.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zelto::camera {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kGravity = 9.80665;  // m/s^2

inline double smoothstep01(double f) {
  f = std::clamp(f, 0.0, 1.0);
  return (3.0 - 2.0 * f) * f * f;
}
inline double smoothstep(double edge0, double edge1, double x) {
  return smoothstep01((x - edge0) / (edge1 - edge0));
}

// The fraction 1 - exp(-dt/tau) of a first-order step.
inline double lagFraction(double dt, double tau) {
  return tau > 0 ? 1.0 - std::exp(-dt / tau) : 1.0;
}

// 32-bit xorshift; each model keeps its own.
class Xorshift {
 public:
  explicit Xorshift(std::uint32_t seed) : x_(seed ? seed : 1u) {}
  std::uint32_t next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_;
  }
  double uniform() { return next() * 4.656612873077393e-10 - 1.0; }  // [-1, 1)
  double noise() { return uniform() + uniform() + uniform(); }        // variance 1
  double sign() { return uniform() >= 0 ? 1.0 : -1.0; }

 private:
  std::uint32_t x_;
};

// A hash of (seed, n) in [0, 1): the road's fixed features along the rolled distance.
inline double roadHash(std::uint32_t seed, std::int64_t n) {
  std::uint32_t h = seed * 0x85EBCA77u - static_cast<std::uint32_t>(n) * 0x61C8864Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h / 4294967296.0;
}

// Two cascaded first-order low-passes.
struct TwoStageLowPass {
  double a = 0, b = 0;
  void reset(double value) { a = b = value; }
  double step(double input, double fraction) {
    a += fraction * (input - a);
    b += fraction * (a - b);
    return b;
  }
};

// How a band noise's spread follows its strength. `Strength`: about equal, whatever the corner
// time and step (a road's roughness is its spread). `WithinCorner`: what white noise of that
// strength keeps below the corner, about strength x sqrt(h / 2T) at the 2.5 ms reference step
// (whatever the actual step), so slow noise is weak: air that changes slowly is ridden through,
// only its quick part is felt.
enum class NoiseSpread { Strength, WithinCorner };

// Band-limited noise: white noise through two first-order stages at the corner time (with a
// little of the first stage's edge kept: second + sqrt(3) (first - second)), then smoothed above
// kSmoothingHz.
class BandNoise {
 public:
  static constexpr double kSmoothingHz = 30.0;
  static constexpr double kReferenceStepSeconds = 0.0025;
  double step(Xorshift& rng, double strength, double cornerSeconds, double h,
              NoiseSpread spread = NoiseSpread::Strength);
  void reset() { *this = BandNoise{}; }
  double value() const { return out_.b; }

 private:
  TwoStageLowPass shape_;
  TwoStageLowPass out_;
};

inline double BandNoise::step(Xorshift& rng, double strength, double cornerSeconds, double h,
                             NoiseSpread spread) {
  if (h <= 0) return out_.b;
  const double fraction = std::min(1.0, h / std::max(0.05, cornerSeconds));
  // A first-order stage keeps fraction/2 of white noise's variance; the second stage and the
  // edge term about give it back (measured: spread within 10 % of `strength` from 0.05 to 5 s).
  const double normalise = spread == NoiseSpread::Strength ? std::sqrt(2.0 / fraction) * 0.72
                                                           : std::sqrt(kReferenceStepSeconds / h);
  const double input = rng.noise() * strength * normalise;
  shape_.step(input, fraction);
  const double shaped = shape_.b + std::sqrt(3.0) * (shape_.a - shape_.b);
  return out_.step(shaped, lagFraction(h, 1.0 / (kTwoPi * kSmoothingHz)));
}

// A base-excited resonator: y follows the target u through a spring and damper,
// y'' = w^2 (u - y) + 2 zeta w (u' - y') + force. Its acceleration y'' is what a passenger on it
// feels. Integrated semi-implicitly.
class BaseResonator {
 public:
  double step(double target, double force, double omega, double twoZeta, double h) {
    if (h <= 0) return 0;
    const double targetRate = primed_ ? (target - lastTarget_) / h : 0.0;
    lastTarget_ = target;
    primed_ = true;
    const double acc = omega * omega * (target - y_) + twoZeta * omega * (targetRate - v_) + force;
    v_ += acc * h;
    y_ += v_ * h;
    return acc;
  }
  void kick(double velocity) { v_ += velocity; }
  void reset() { *this = BaseResonator{}; }
  double position() const { return y_; }

 private:
  double y_ = 0, v_ = 0, lastTarget_ = 0;
  bool primed_ = false;
};

// A resonator rung by white noise: a narrow band of noise around its frequency whose spread is
// about `strength` (the drive is scaled by sqrt(4 zeta / (h w)), which makes the variance of
// y'' + 2 zeta w y' + w^2 y = w^2 n one for unit white noise n).
class NoiseResonator {
 public:
  double step(double noise, double strength, double omega, double zeta, double h) {
    if (h <= 0 || omega <= 0) return y_;
    const double drive = noise * strength * std::sqrt(4.0 * zeta / (h * omega));
    const double acc = omega * omega * (drive - y_) - 2.0 * zeta * omega * v_;
    v_ += acc * h;
    y_ += v_ * h;
    return y_;
  }
  void reset() { *this = NoiseResonator{}; }

 private:
  double y_ = 0, v_ = 0;
};

}  // namespace zelto::camera
