#include "camera/effects_body.h"

#include <algorithm>
#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kDeg = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// clang-format off
constexpr BodyParameters kInterior = {
    1, 5.8, 1.5,   0.5, 0.42, 0.45,   0.04, 0.012, 0.04,   3,   0.12,   0.55,
    0.5, 0.3, 0.5,   1.2,   2.5, 2, 2,   0.5, 0.52, 0.5,   0.3, 0.45, 0.25,   0.6,
    0.3, 0.3, 0.5,   0.78,   2,   4.4,   0.15, 0.03, 0.009,   0.124, 0.0148, 0.116,   0.3,
    6.5,   0.13, 0.1,   0.012,   20 * kDeg,   1};
constexpr BodyParameters kExterior = {
    2.5, 2.5, 2.5,   0.15, 0.15, 0.15,   0.15, 0.15, 0.15,   1,   0.3,   0,
    0, 0, 0,   1,   3, 3, 3,   0.2, 0.2, 0.2,   0.5, 0.5, 0.5,   0.8,
    0, 0, 0,   0,   2,   0,   0, 0, 0,   1, 1, 1,   0,
    0,   0, 0,   0,   30 * kDeg,   0};
// clang-format on

constexpr double kMaxDamping = 0.95;
constexpr double kMaxProgression = 9.0;  // the progressive spring stiffens at most ninefold
constexpr double kAdaptFrequencyLow = 0.85, kAdaptFrequencyHigh = 1.15;
constexpr double kAdaptDampingLow = 0.85, kAdaptDampingHigh = 1.25;
constexpr int kRestIterations = 30;
// The neck's muscles (a mount's own settling) take up any load on the head's rotations that
// lasts: the rotational springs feel only its changes, faster than this.
constexpr double kPostureSeconds = 0.4;

// The progressive spring's stiffening at travel x.
double progression(double x, double reference) {
  if (reference <= 0) return 1.0;
  return std::min(1.0 + (x / reference) * (x / reference), kMaxProgression);
}

// x'' = -input - 2 zeta w x' - w^2 k x, semi-implicit; held at the travel limit.
void springStep(double& x, double& v, double input, double omega, double zeta, double reference,
                double limit, double h) {
  const double acc = -input - 2.0 * zeta * omega * v - omega * omega * progression(x, reference) * x;
  v += acc * h;
  x += v * h;
  if (x > limit) {
    x = limit;
    v = 0;
  } else if (x < -limit) {
    x = -limit;
    v = 0;
  }
}

// Where the spring rests under a steady input: w^2 k(x) x = -input, by Newton's steps from the
// linear spring's rest (the progressive spring only stiffens, so they close in from outside).
double springRest(double input, double omega, double reference, double limit) {
  const double w2 = omega * omega;
  double x = -input / w2;
  for (int i = 0; i < kRestIterations && reference > 0; ++i) {
    const double k = progression(x, reference);
    const double slope = w2 * (k < kMaxProgression ? 1.0 + 3.0 * (x / reference) * (x / reference) : k);
    x -= (w2 * k * x + input) / slope;
  }
  return std::clamp(x, -limit, limit);
}

// Turns the point p by bank (about forward), then pitch (about right), then heading (about up).
void rotatePoint(const double (&angles)[3], const double (&p)[3], double (&out)[3]) {
  const double sb = std::sin(angles[2]), cb = std::cos(angles[2]);
  const double x1 = p[0] * cb + p[1] * sb, y1 = -p[0] * sb + p[1] * cb, z1 = p[2];
  const double sp = std::sin(angles[1]), cp = std::cos(angles[1]);
  const double y2 = y1 * cp + z1 * sp, z2 = -y1 * sp + z1 * cp;
  const double sh = std::sin(angles[0]), ch = std::cos(angles[0]);
  out[0] = x1 * ch + z2 * sh;
  out[1] = y2;
  out[2] = -x1 * sh + z2 * ch;
}

}  // namespace

const BodyParameters& bodyParameters(bool exterior) { return exterior ? kExterior : kInterior; }

SpringFrequencies springFrequencies(const BodyParameters& p, double stiffness) {
  SpringFrequencies f;
  const double root = std::sqrt(stiffness);
  for (int i = 0; i < 3; ++i) {
    f.translation[i] = p[kTransFrequency + i] * root;
    f.rotation[i] = p[kRotFrequency + i] * stiffness;
  }
  return f;
}

void BodyModel::adapt(const BodyParameters& p, const double (&input)[3], double h) {
  if (p[kAdaptation] == 0) return;
  const double a = lagFraction(h, p[kAdaptationSeconds]);
  double deviation = 0;
  for (int i = 0; i < 3; ++i) {
    average_[i] += a * (input[i] - average_[i]);
    deviation += (input[i] - average_[i]) * (input[i] - average_[i]);
  }
  activity_ += a * (deviation - activity_);
  // Quiet flight relaxes the neck, sustained shaking tenses it.
  const double s = activity_ / (activity_ + p[kActivityReference]);
  adaptFrequency_ = kAdaptFrequencyLow + (kAdaptFrequencyHigh - kAdaptFrequencyLow) * s;
  adaptDamping_ = kAdaptDampingLow + (kAdaptDampingHigh - kAdaptDampingLow) * s;
}

void BodyModel::sustainedRemoved(const BodyParameters& p, const BodyInput& in,
                                 double (&input)[3]) const {
  for (int i = 0; i < 3; ++i) input[i] = in.accel[i] - p[kSustainedShare + i] * sustained_[i];
}

// The aircraft's angular acceleration and the forcings, and the head's mass on its lever arms
// (its centre of mass above, ahead of and beside the neck's pivot): a push forward pitches the
// head back, a g load tips it forward, a push to the right tips it and, the centre of mass being
// ahead of the neck, yaws it.
void BodyModel::rotationalDrive(const BodyParameters& p, const BodyInput& in,
                                const double (&input)[3], double (&drive)[3]) const {
  const double mass = p[kHeadMass];
  const double up = p[kLever], ahead = p[kLever + 1];
  const double lever[3] = {
      mass * ahead * input[0] / p[kMomentOfInertia + 1],
      mass * (-up * input[2] + ahead * input[1]) / p[kMomentOfInertia],
      p[kThirdRotationShare] * mass * up * input[0] / p[kMomentOfInertia + 2]};
  for (int i = 0; i < 3; ++i) drive[i] = p[kAngularGain] * in.angular[i] + lever[i];
}

void BodyModel::settle(const BodyParameters& p, const BodyInput& in, double stiffness) {
  settled_ = true;
  for (int i = 0; i < 3; ++i) sustained_[i] = in.accel[i];
  double input[3];
  sustainedRemoved(p, in, input);
  for (int i = 0; i < 3; ++i) average_[i] = input[i];
  adapt(p, input, 0.0);  // no activity yet: the neck starts relaxed
  rotationalDrive(p, in, input, held_);
  const SpringFrequencies f = springFrequencies(p, stiffness);
  for (int i = 0; i < 3; ++i) {
    x_[i] = springRest(input[i], kTwoPi * f.translation[i] * adaptFrequency_, p[kTransReference + i],
                       p[kTravelLimit]);
  }
}

void BodyModel::step(const BodyParameters& p, const BodyInput& in, double stiffness, double h) {
  if (h <= 0) return;
  if (!settled_) settle(p, in, stiffness);
  const double aSustained = lagFraction(h, p[kSustainedSeconds]);
  for (int i = 0; i < 3; ++i) sustained_[i] += aSustained * (in.accel[i] - sustained_[i]);
  double input[3];
  sustainedRemoved(p, in, input);
  adapt(p, input, h);
  const SpringFrequencies f = springFrequencies(p, stiffness);
  for (int i = 0; i < 3; ++i) {
    springStep(x_[i], v_[i], input[i], kTwoPi * f.translation[i] * adaptFrequency_,
               std::min(p[kTransDamping + i] * adaptDamping_, kMaxDamping), p[kTransReference + i],
               p[kTravelLimit], h);
  }
  double drive[3];
  rotationalDrive(p, in, input, drive);
  const double aPosture = lagFraction(h, kPostureSeconds);
  for (int i = 0; i < 3; ++i) {
    held_[i] += aPosture * (drive[i] - held_[i]);
    springStep(theta_[i], omega_[i], drive[i] - held_[i], kTwoPi * f.rotation[i] * adaptFrequency_,
               std::min(p[kRotDamping + i] * adaptDamping_, kMaxDamping), p[kRotReference + i],
               p[kRotLimit], h);
  }
}

void BodyModel::kick(double upRate, double pitchRate, double bankRate) {
  v_[1] += upRate;
  omega_[1] += pitchRate;
  omega_[2] += bankRate;
}

EyeEffect BodyModel::eye(const BodyParameters& p, double gazeHold, double dt) {
  double head[3] = {theta_[0], theta_[1], theta_[2]};
  if (p[kPivotDistance] > 0) {
    // The torso leans about the hips with the head's travel; the neck takes most of it back.
    const double keep = 1.0 - p[kLeanCompensation];
    head[1] += -x_[2] / p[kPivotDistance] * keep;
    head[2] += x_[0] / p[kPivotDistance] * keep;
  }
  const double eyePoint[3] = {0, p[kEyeUp], p[kEyeForward]};
  double turned[3];
  rotatePoint(head, eyePoint, turned);
  EyeEffect e;
  for (int i = 0; i < 3; ++i) {
    e.offsetMetres[i] = x_[i] + turned[i] - eyePoint[i];
    const double counter = std::clamp(gazeHold * (1.0 - p[kGazeResponse + i]) * head[i],
                                      -p[kGazeLimit], p[kGazeLimit]);
    e.anglesDeg[i] = (head[i] - counter) * kRadToDeg;
  }
  if (p[kOutputSmoothing] <= 0 || !smoothedPrimed_) {
    smoothed_ = e;
    smoothedPrimed_ = true;
    return e;
  }
  const double a = lagFraction(dt, p[kOutputSmoothing]);
  for (int i = 0; i < 3; ++i) {
    smoothed_.offsetMetres[i] += a * (e.offsetMetres[i] - smoothed_.offsetMetres[i]);
    smoothed_.anglesDeg[i] += a * (e.anglesDeg[i] - smoothed_.anglesDeg[i]);
  }
  return smoothed_;
}

}  // namespace zelto::camera

