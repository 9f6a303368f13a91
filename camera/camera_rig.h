// The camera rig: turns held commands, controller axes and mouse movement into motion of the
// simulator's eye point (three offsets, three angles, zoom).
//
// Every motion is velocity based: each input group asks for a velocity, the group's velocity
// approaches it along an exponential curve whose time constant comes from the group's weight, and
// the position integrates the sum of the groups' velocities. The rig works in the simulator's
// integer eye units but keeps a double shadow of each value, and adopts any value that changed in
// the simulator behind its back. Units: linear 1/256 m, angle 1/65536 turn, zoom 1/64 of 1x.
//
// Touched by the camera thread only; dt is passed in.
#pragma once

#include <array>
#include <cstdint>

#include "camera/eye_frame.h"
#include "camera/input_snapshot.h"
#include "camera/transitions.h"
#include "common/camera_types.h"
#include "viewpoints/camera_settings.h"

namespace zelto::camera {

// The simulator's seven eye values: offsets x right, y up, z forward (linear units); heading
// (positive right), pitch (positive down), bank (positive left) in angle units; zoom units.
struct EyeState {
  std::int16_t offsetX = 0, offsetY = 0, offsetZ = 0;
  std::int16_t heading = 0, pitch = 0, bank = 0;
  std::uint16_t zoom = 0;
};

// What the rig hands back for writing, with what differs from the eye it was given.
struct EyeOutput {
  EyeState eye;
  bool positionChanged = false;
  bool anglesChanged = false;
  bool zoomChanged = false;
};

enum RigChannel : int { kChannelX, kChannelY, kChannelZ, kChannelHeading, kChannelPitch,
                        kChannelBank, kChannelZoom, kChannelCount };
using ChannelValues = std::array<double, kChannelCount>;

// Fixed ranges of the rig's channels.
inline constexpr double kInteriorTranslationLimit = 32768.0;  // -32768 .. +32767 (128 m)
inline constexpr double kStaticTranslationLimit = 25600000.0; // +-100 km
inline constexpr double kQuarterTurn = 16384.0;               // pitch and bank, +-90 degrees
inline constexpr double kMinZoom = 9.6;                       // 0.15x
inline constexpr double kMaxZoom = 4096.0;                    // 64x
inline constexpr double kZoomReadCap = 32767.0;               // a read zoom is capped here

// A glide's velocity is the chord to where the curve will be this long after the pose: about as
// long as a pose serves the picture (until the next tick's is written). The first one spans two
// nominal ticks; later ones the tick just run, at most 50 ms.
inline constexpr double kGlideFirstLeadSeconds = 0.02;
inline constexpr double kGlideMaxLeadSeconds = 0.05;

// One smoothing step: v approaches target with time constant tau over dt. `distance` is the
// exact distance covered during dt. A velocity decaying towards 0 snaps to 0 below eps.
struct ApproachStep {
  double velocity;
  double distance;
};
ApproachStep approach(double velocity, double target, double tau, double dt, double eps);

enum class MotionKind { Translation, Rotation, Zoom };
// tau = k * (weight / 100)^2, k by motion kind and whether the group's input is active; the
// weight is clamped to [0, 100]. Letting go glides three times longer than speeding up.
double timeConstant(MotionKind kind, double weight, bool active);

// What one input group asks for this tick.
struct WantedMotion {
  double direction[3] = {0, 0, 0};  // x right, y up, z forward; each axis in [-1, 1]
  bool translating = false;
  double rates[3] = {0, 0, 0};      // heading, pitch, bank, angle units per second
  bool rotating = false;
  double zoomRate = 0;              // zoom units per second
  bool zooming = false;
};
WantedMotion keyboardMotion(std::uint32_t motionWord, const CameraParameters& p);
WantedMotion controllerMotion(std::uint32_t motionWord, const double (&axes)[input::kAxisCount],
                              const CameraParameters& p);
WantedMotion mouseMotion(const InputSnapshot& input, double dt, const CameraParameters& p);

// A channel value as the 16-bit word the simulator holds: rounded half away from zero, then
// taken modulo 2^16 as a signed number.
std::int16_t channelWord(double value);

class CameraRig {
 public:
  struct Channel {
    double value = 0;
    std::int16_t lastWritten = 0;  // the 16-bit value the rig last produced
    bool valid = false;
  };

  // One tick of free motion (or, while a glide runs, of the glide). `frame` is the eye's
  // orientation this tick; `settings` the current view kind's parameters. `dt` is the smoothing's
  // step (held short after a stall); a glide moves on by `glideDt`, the tick's real length, so
  // that it keeps to the clock the picture is drawn on.
  EyeOutput update(const EyeState& read, const InputSnapshot& input, double dt, double glideDt,
                   const EyeFrame& frame, const ViewKindCameraSettings& settings);
  EyeOutput update(const EyeState& read, const InputSnapshot& input, double dt,
                   const EyeFrame& frame, const ViewKindCameraSettings& settings) {
    return update(read, input, dt, dt, frame, settings);
  }

  // Starts a glide from where the camera is to `target` (offsets, angles, zoom; the anchor is not
  // the rig's) over `transitionMs` along the eased curve; nothing moves in this tick, but the
  // velocity already leads along the curve's start. The Instant curve, or no time, takes the
  // target up at once. The target is clamped into the channels' ranges, and the glide always
  // turns the short way.
  EyeOutput startTransition(const EyeState& read, const CameraPose& target, Curve curve,
                            Easing easing, double transitionMs);
  // The running glide sets out `seconds` later than the tick that started it (its clock starts
  // when its first pose reaches the picture).
  void delayTransition(double seconds);
  EyeOutput jumpTo(const EyeState& read, const CameraPose& pose) {
    return startTransition(read, pose, Curve::Instant, Easing::In, 0);
  }

  // Stops all motion and ends any glide; the channel values stay.
  void reset();
  // The next update adopts every value from the simulator.
  void invalidateChannels();
  // A channel the rig no longer holds takes `value` instead of the simulator's 16-bit word (for
  // values kept in full outside the simulator); a channel it holds is left alone.
  void restoreChannel(int index, double value);
  void setTranslationRange(double min, double max);

  ChannelValues currentPose() const;
  const ChannelValues& combinedVelocity() const { return combinedVelocity_; }
  const Channel& channel(int index) const { return channels_[index]; }
  bool transitionRunning() const { return transition_.running; }

 private:
  // A glide: the channels follow start + (end - start) * f, the zoom start * (end / start)^f,
  // with f the eased progress of elapsed / duration; the heading turns the short way. The end pose
  // is the target as clamped, so that the glide ends exactly on it.
  struct TransitionState {
    bool running = false;
    ChannelValues startPose{};
    ChannelValues endPose{};
    Curve curve = Curve::Instant;
    Easing easing = Easing::In;
    double duration = 0;  // seconds
    double elapsed = 0;   // seconds
  };

  void interruptTransition(const std::array<int, kChannelCount>& simValues,
                           const InputSnapshot& input);
  void adopt(const std::array<int, kChannelCount>& simValues);
  void integrate(double dt, EyeState& eye);
  ChannelValues clampedTarget(const CameraPose& target) const;
  ChannelValues glidePose(double seconds) const;
  void leadAlongGlide(const ChannelValues& now, double horizon);
  void stepTransition(double dt, EyeState& eye);
  void place(const ChannelValues& pose, EyeState& eye);
  double smoothGroups(const InputSnapshot& input, double dt, const EyeFrame& frame,
                      const ViewKindCameraSettings& settings);
  void smoothGroup(int group, const WantedMotion& wanted, const CameraParameters& p,
                   const LevelAxis& axis, double dt, double& zoomDistance);
  void zoomStep(double distance, EyeState& eye);
  void write(int index, EyeState& eye);

  std::array<Channel, kChannelCount> channels_{};
  ChannelValues combinedVelocity_{};
  std::array<ChannelValues, kInputGroupCount> groupVelocity_{};
  double translationMin_ = -kInteriorTranslationLimit;
  double translationMax_ = kInteriorTranslationLimit - 1.0;
  TransitionState transition_;
};

}  // namespace zelto::camera
