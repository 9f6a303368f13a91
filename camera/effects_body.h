// The body model: the head on its neck in the cockpit (interior) or a camera on its mount
// (exterior), as spring-dampers driven by what the aircraft's occupant feels.
//
// Translations right, up, forward (metres); rotations heading, pitch, bank in the effects' sense
// (radians inside, degrees out: heading positive right, pitch positive up, bank positive right).
#pragma once

#include "camera/effects_signal.h"

namespace zelto::camera {

// The parameter sets, by entry (f in Hz, zeta ratios, lengths in metres, angles in radians).
enum BodyEntry : int {
  kTransFrequency = 0,       // 0-2: right, up, forward
  kTransDamping = 3,         // 3-5
  kTransReference = 6,       // 6-8: progressive-spring reference travel
  kSustainedSeconds = 9,     // time constant of the sustained acceleration (12-14)
  kTravelLimit = 10,
  kPivotDistance = 11,       // hip pivot below the head: translations lean the torso (0: none)
  kSustainedShare = 12,      // 12-14: share of the sustained acceleration taken out of the input
  kAngularGain = 15,         // gain of the aircraft's angular acceleration on the rotations
  kRotFrequency = 16,        // 16-18: heading, pitch, bank
  kRotDamping = 19,          // 19-21
  kRotReference = 22,        // 22-24
  kRotLimit = 25,
  kGazeResponse = 26,        // 26-28: share of the head's rotation the eyes leave uncancelled
  kLeanCompensation = 29,    // share of the torso's lean the neck takes back
  kAdaptationSeconds = 30,   // time constant of the input's average and of its activity
  kHeadMass = 31,            // kg
  kLever = 32,               // 32-34: the head's centre of mass above, ahead of, beside the pivot
  kMomentOfInertia = 35,     // 35-37: moments of inertia in pitch, yaw and roll (kg m^2)
  kThirdRotationShare = 38,  // share of the bank rotation's drive
  kActivityReference = 39,   // activity ((m/s^2)^2) at which the adaptation is midway
  kEyeUp = 40,               // 40-41: eye relative to the head's pivot, up and forward
  kEyeForward = 41,
  kOutputSmoothing = 42,     // seconds (0: none)
  kGazeLimit = 43,           // radians
  kAdaptation = 44,          // 1: on
  kBodyEntryCount = 45
};

using BodyParameters = double[kBodyEntryCount];
const BodyParameters& bodyParameters(bool exterior);

// The spring frequencies (Hz) for a stiffness factor, before any adaptation: rotations times the
// factor, translations times its square root.
struct SpringFrequencies {
  double translation[3];
  double rotation[3];
};
SpringFrequencies springFrequencies(const BodyParameters& p, double stiffness);

// One substep's inputs: felt accelerations (m/s^2, already scaled by their levels) and angular
// inputs (rad/s^2: the aircraft's angular acceleration and forcings).
struct BodyInput {
  double accel[3] = {};
  double angular[3] = {};
};

// What the eye does: displacement (metres) and angles (degrees), gaze taken out.
struct EyeEffect {
  double offsetMetres[3] = {};
  double anglesDeg[3] = {};
};

class BodyModel {
 public:
  void reset() { *this = BodyModel{}; }
  // The first step after a reset starts from rest under its input: the springs at their
  // equilibrium and the slow filters at the input, so entering a view shows no settling.
  void step(const BodyParameters& p, const BodyInput& in, double stiffness, double h);
  // One-time velocity changes (m/s up; rad/s pitch and bank).
  void kick(double upRate, double pitchRate, double bankRate);
  // The eye after `dt` of output smoothing, with the eyes holding the gaze by `gazeHold` (0-1).
  EyeEffect eye(const BodyParameters& p, double gazeHold, double dt);

  const double* translation() const { return x_; }
  const double* rotation() const { return theta_; }
  double adaptationFrequency() const { return adaptFrequency_; }

 private:
  void adapt(const BodyParameters& p, const double (&input)[3], double h);
  void settle(const BodyParameters& p, const BodyInput& in, double stiffness);
  void sustainedRemoved(const BodyParameters& p, const BodyInput& in, double (&input)[3]) const;
  void rotationalDrive(const BodyParameters& p, const BodyInput& in, const double (&input)[3],
                       double (&drive)[3]) const;

  bool settled_ = false;
  double x_[3] = {}, v_[3] = {};
  double theta_[3] = {}, omega_[3] = {};
  double sustained_[3] = {};
  double held_[3] = {};  // the rotational load the neck (the mount) has taken up
  double average_[3] = {};
  double activity_ = 0;
  double adaptFrequency_ = 1, adaptDamping_ = 1;
  EyeEffect smoothed_;
  bool smoothedPrimed_ = false;
};

}  // namespace zelto::camera
