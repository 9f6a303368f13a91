#include "camera/camera_rig.h"

#include <algorithm>
#include <cmath>

namespace zelto::camera {

namespace {

namespace motion = input::motion;

constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
constexpr double kZoomUnitsPerFactor = 64.0;
constexpr double kLinearUnitsPerMetre = 256.0;
constexpr double kWheelUnitsPerNotch = 120.0;
constexpr double kFullTurn = 65536.0;
constexpr double kHalfTurn = 32768.0;

// Snap thresholds of a velocity decaying towards 0.
constexpr double kTranslationEps = 0.5;  // linear units/s
constexpr double kRotationEps = 5.0;     // angle units/s
constexpr double kZoomEps = 0.01;        // zoom units/s

constexpr std::uint32_t kTranslationBits = motion::kForward | motion::kBackward | motion::kLeft |
                                           motion::kRight | motion::kUp | motion::kDown;
constexpr std::uint32_t kZoomBits = motion::kZoomIn | motion::kZoomOut;
constexpr std::uint32_t kRotationBits = motion::kPanUp | motion::kPanDown | motion::kPanLeft |
                                        motion::kPanRight | motion::kRollLeft | motion::kRollRight;
constexpr std::uint32_t kAnyMotionBits = kTranslationBits | kZoomBits | kRotationBits | motion::kMouseLook;
static_assert(kAnyMotionBits == 0x7FFF);

double bit(std::uint32_t word, std::uint32_t mask) { return (word & mask) ? 1.0 : 0.0; }

double unitClamp(double v) { return std::clamp(v, -1.0, 1.0); }

// A controller axis as the rig uses it: NaN or infinity from a faulty device counts as centred.
double axisValue(const double (&axes)[input::kAxisCount], int id) {
  const double v = axes[id];
  return std::isfinite(v) ? unitClamp(v) : 0.0;
}

// A heading already in range is kept to the last bit (wrapping would round it).
double wrapHeading(double value) {
  if (value >= -kHalfTurn && value < kHalfTurn) return value;
  double h = std::fmod(value + kHalfTurn, kFullTurn);
  if (h < 0) h += kFullTurn;
  return h - kHalfTurn;
}

// The simulator's values as the rig compares them; a zoom above 32767 counts as 32767.
std::array<int, kChannelCount> simValuesOf(const EyeState& eye) {
  return {eye.offsetX, eye.offsetY, eye.offsetZ, eye.heading, eye.pitch, eye.bank,
          std::min<int>(eye.zoom, static_cast<int>(kZoomReadCap))};
}

// Which of the values read the rig's output changes.
void setChangeFlags(const EyeState& read, EyeOutput& out) {
  const EyeState& e = out.eye;
  out.positionChanged = e.offsetX != read.offsetX || e.offsetY != read.offsetY || e.offsetZ != read.offsetZ;
  out.anglesChanged = e.heading != read.heading || e.pitch != read.pitch || e.bank != read.bank;
  out.zoomChanged = e.zoom != read.zoom;
}

bool hasKeyboardInput(const InputSnapshot& in) { return (in.keyboardMotion & kAnyMotionBits) != 0; }
bool hasControllerInput(const InputSnapshot& in) {
  if (in.controllerMotion & kAnyMotionBits) return true;
  return std::any_of(std::begin(in.axes), std::end(in.axes), [](double a) { return a != 0; });
}
bool hasMouseInput(const InputSnapshot& in) {
  return in.mouseDx != 0 || in.mouseDy != 0 || in.wheel != 0;
}

// The wanted translation velocity (linear units/s) of a group in the eye's level frame.
std::array<double, 3> translationVelocity(const WantedMotion& wanted, const CameraParameters& p,
                                          const LevelAxis& axis) {
  const double x = wanted.direction[0], y = wanted.direction[1], z = wanted.direction[2];
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return {0, 0, 0};
  // Diagonal input is no faster than straight input; partial deflection is slower.
  const double s = p[CameraParameter::TranslationSpeed] * kLinearUnitsPerMetre / std::max(1.0, length);
  return {s * (x * axis.rx - z * axis.rz), s * y, s * (x * axis.rz + z * axis.rx)};
}

}  // namespace

ApproachStep approach(double velocity, double target, double tau, double dt, double eps) {
  ApproachStep step;
  if (tau <= 0) {
    step = {target, target * dt};
  } else {
    const double a = std::exp(-dt / tau);
    step.velocity = target + (velocity - target) * a;
    step.distance = target * dt + (velocity - target) * tau * (1.0 - a);
  }
  if (target == 0 && std::fabs(step.velocity) < eps) step.velocity = 0;
  return step;
}

double timeConstant(MotionKind kind, double weight, bool active) {
  double activeK = 0.5, releasedK = 1.5;
  if (kind == MotionKind::Rotation) {
    activeK = 0.25;
    releasedK = 0.8;
  } else if (kind == MotionKind::Zoom) {
    activeK = 0.4;
    releasedK = 1.2;
  }
  const double w = std::clamp(weight, 0.0, 100.0) / 100.0;
  return (active ? activeK : releasedK) * w * w;
}

WantedMotion keyboardMotion(std::uint32_t w, const CameraParameters& p) {
  const double pan = p[CameraParameter::PanSpeed] * kAngleUnitsPerDegree;
  const double zoom = p[CameraParameter::ZoomSpeed] * kZoomUnitsPerFactor;
  WantedMotion m;
  m.direction[0] = bit(w, motion::kRight) - bit(w, motion::kLeft);
  m.direction[1] = bit(w, motion::kUp) - bit(w, motion::kDown);
  m.direction[2] = bit(w, motion::kForward) - bit(w, motion::kBackward);
  m.translating = (w & kTranslationBits) != 0;
  m.rates[0] = (bit(w, motion::kPanRight) - bit(w, motion::kPanLeft)) * pan;
  m.rates[1] = (bit(w, motion::kPanDown) - bit(w, motion::kPanUp)) * pan;
  m.rates[2] = (bit(w, motion::kRollLeft) - bit(w, motion::kRollRight)) * pan;
  m.rotating = (w & kRotationBits) != 0;
  m.zoomRate = (bit(w, motion::kZoomIn) - bit(w, motion::kZoomOut)) * zoom;
  m.zooming = (w & kZoomBits) != 0;
  return m;
}

// Axis signs: + axis 0 moves back, 1 right, 2 down, 3 tilts down, 4 tilts right, 5 rolls right,
// 6 zooms out.
WantedMotion controllerMotion(std::uint32_t w, const double (&axes)[input::kAxisCount],
                              const CameraParameters& p) {
  using namespace input;
  const double pan = p[CameraParameter::PanSpeed] * kAngleUnitsPerDegree;
  const double zoom = p[CameraParameter::ZoomSpeed] * kZoomUnitsPerFactor;
  WantedMotion m;
  m.direction[0] = unitClamp(bit(w, motion::kRight) - bit(w, motion::kLeft) + axisValue(axes, kAxisLeftRight));
  m.direction[1] = unitClamp(bit(w, motion::kUp) - bit(w, motion::kDown) - axisValue(axes, kAxisUpDown));
  m.direction[2] =
      unitClamp(bit(w, motion::kForward) - bit(w, motion::kBackward) - axisValue(axes, kAxisForwardBack));
  m.translating = m.direction[0] != 0 || m.direction[1] != 0 || m.direction[2] != 0;
  m.rates[0] = unitClamp(bit(w, motion::kPanRight) - bit(w, motion::kPanLeft) +
                         axisValue(axes, kAxisTiltLeftRight)) * pan;
  m.rates[1] = unitClamp(bit(w, motion::kPanDown) - bit(w, motion::kPanUp) +
                         axisValue(axes, kAxisTiltUpDown)) * pan;
  m.rates[2] = unitClamp(bit(w, motion::kRollLeft) - bit(w, motion::kRollRight) -
                         axisValue(axes, kAxisRoll)) * pan;
  m.rotating = m.rates[0] != 0 || m.rates[1] != 0 || m.rates[2] != 0;
  m.zoomRate = unitClamp(bit(w, motion::kZoomIn) - bit(w, motion::kZoomOut) - axisValue(axes, kAxisZoom)) * zoom;
  m.zooming = m.zoomRate != 0;
  return m;
}

// Dividing by dt makes the camera turn by exactly dx * PanSpeed degrees (and zoom by ZoomSpeed per
// notch) over the tick, less what the smoothing holds back.
WantedMotion mouseMotion(const InputSnapshot& in, double dt, const CameraParameters& p) {
  const double pan = p[CameraParameter::PanSpeed] * kAngleUnitsPerDegree;
  const double zoom = p[CameraParameter::ZoomSpeed] * kZoomUnitsPerFactor;
  WantedMotion m;
  if (dt > 0) {
    m.rates[0] = in.mouseDx * pan / dt;
    m.rates[1] = in.mouseDy * pan / dt;
    m.zoomRate = (in.wheel / kWheelUnitsPerNotch) * zoom / dt;
  }
  m.rotating = ((in.keyboardMotion | in.controllerMotion) & motion::kMouseLook) != 0;
  m.zooming = in.wheel != 0;
  return m;
}

std::int16_t channelWord(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
  // Channel values stay far inside this; the guard only keeps the conversion defined.
  const double bounded = std::clamp(rounded, -4.0e18, 4.0e18);
  const auto word = static_cast<std::uint16_t>(static_cast<std::int64_t>(bounded) & 0xFFFF);
  return static_cast<std::int16_t>(word);
}

EyeOutput CameraRig::update(const EyeState& read, const InputSnapshot& input, double dt,
                            double glideDt, const EyeFrame& frame,
                            const ViewKindCameraSettings& settings) {
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  if (!(glideDt > 0) || !std::isfinite(glideDt)) glideDt = 0;
  const std::array<int, kChannelCount> sim = simValuesOf(read);
  if (transition_.running) interruptTransition(sim, input);
  adopt(sim);

  EyeOutput out;
  out.eye = read;
  integrate(dt, out.eye);
  if (transition_.running) {
    stepTransition(glideDt, out.eye);
  } else {
    zoomStep(smoothGroups(input, dt, frame, settings), out.eye);
  }
  setChangeFlags(read, out);
  return out;
}

EyeOutput CameraRig::startTransition(const EyeState& read, const CameraPose& target, Curve curve,
                                     Easing easing, double transitionMs) {
  adopt(simValuesOf(read));
  reset();
  const ChannelValues end = clampedTarget(target);
  EyeOutput out;
  out.eye = read;
  if (curve == Curve::Instant || !(transitionMs > 0) || !std::isfinite(transitionMs)) {
    place(end, out.eye);
  } else {
    TransitionState& glide = transition_;
    glide.startPose = currentPose();
    // The geometric zoom blend needs a positive start.
    glide.startPose[kChannelZoom] = std::max(glide.startPose[kChannelZoom], 1.0);
    glide.endPose = end;
    glide.curve = curve;
    glide.easing = easing;
    glide.duration = transitionMs / 1000.0;
    glide.elapsed = 0;
    glide.running = true;
    leadAlongGlide(glide.startPose, kGlideFirstLeadSeconds);
  }
  setChangeFlags(read, out);
  return out;
}

void CameraRig::delayTransition(double seconds) {
  if (transition_.running && seconds > 0 && std::isfinite(seconds)) transition_.elapsed -= seconds;
}

// A channel whose target is not a number stays where it is.
ChannelValues CameraRig::clampedTarget(const CameraPose& target) const {
  const ChannelValues wanted = {std::clamp(target.offsetX, translationMin_, translationMax_),
                                std::clamp(target.offsetY, translationMin_, translationMax_),
                                std::clamp(target.offsetZ, translationMin_, translationMax_),
                                wrapHeading(target.heading),
                                std::clamp(target.pitch, -kQuarterTurn, kQuarterTurn),
                                std::clamp(target.bank, -kQuarterTurn, kQuarterTurn),
                                std::clamp(target.zoom, kMinZoom, kMaxZoom)};
  ChannelValues clamped;
  for (int i = 0; i < kChannelCount; ++i) {
    clamped[i] = std::isfinite(wanted[i]) ? wanted[i] : channels_[i].value;
  }
  return clamped;
}

// The glide's pose `seconds` after its start; the heading is not wrapped.
ChannelValues CameraRig::glidePose(double seconds) const {
  const TransitionState& glide = transition_;
  const double f = ease(glide.curve, glide.easing, seconds / glide.duration);
  ChannelValues pose;
  for (int i = kChannelX; i <= kChannelBank; ++i) {
    pose[i] = glide.startPose[i] + (glide.endPose[i] - glide.startPose[i]) * f;
  }
  // Within half a turn of the start, so that the glide turns the short way.
  const double turn = wrapHeading(glide.endPose[kChannelHeading] - glide.startPose[kChannelHeading]);
  pose[kChannelHeading] = glide.startPose[kChannelHeading] + turn * f;
  // Geometric, so that each step multiplies the magnification by the same factor.
  const double startZoom = glide.startPose[kChannelZoom];
  pose[kChannelZoom] = startZoom * std::pow(glide.endPose[kChannelZoom] / startZoom, f);
  return pose;
}

// The velocity from `now` (the pose at the glide's elapsed time) to the curve `horizon` later:
// the module extrapolates with it between ticks, and input that ends the glide carries on from it.
// Near the end it reaches the end pose only after the whole horizon, so that the picture does not
// run on past the end while the tick that ends the glide is still to come.
void CameraRig::leadAlongGlide(const ChannelValues& now, double horizon) {
  const TransitionState& glide = transition_;
  const ChannelValues next = glidePose(std::min(glide.elapsed + horizon, glide.duration));
  // Both headings are unwrapped, so their difference is the short way already.
  for (int i = kChannelX; i <= kChannelBank; ++i) combinedVelocity_[i] = (next[i] - now[i]) / horizon;
  combinedVelocity_[kChannelZoom] = 0;  // the zoom is set directly each tick
}

// The camera stands on the curve at the glide's own time, whatever the tick lengths were, so a
// tick longer than the one before never carries it past the curve or the end. The velocity leads
// over the tick just run: the next one is likely as long.
void CameraRig::stepTransition(double dt, EyeState& eye) {
  TransitionState& glide = transition_;
  glide.elapsed += dt;
  if (!(glide.elapsed < glide.duration)) {
    const ChannelValues end = glide.endPose;
    reset();
    place(end, eye);
    return;
  }
  const ChannelValues now = glidePose(glide.elapsed);
  place(now, eye);
  if (dt > 0) leadAlongGlide(now, std::min(dt, kGlideMaxLeadSeconds));
}

// Sets every channel (the heading wrapped) and writes it.
void CameraRig::place(const ChannelValues& pose, EyeState& eye) {
  for (int i = 0; i < kChannelCount; ++i) {
    channels_[i].value = i == kChannelHeading ? wrapHeading(pose[i]) : pose[i];
    channels_[i].valid = true;
    write(i, eye);
  }
}

void CameraRig::reset() {
  combinedVelocity_.fill(0);
  for (ChannelValues& g : groupVelocity_) g.fill(0);
  transition_ = TransitionState{};
}

void CameraRig::invalidateChannels() {
  for (Channel& c : channels_) c.valid = false;
}

void CameraRig::restoreChannel(int index, double value) {
  Channel& c = channels_[index];
  if (c.valid) return;
  c.value = value;
  c.lastWritten = channelWord(value);
  c.valid = true;
}

void CameraRig::setTranslationRange(double min, double max) {
  translationMin_ = min;
  translationMax_ = max;
}

ChannelValues CameraRig::currentPose() const {
  ChannelValues pose;
  for (int i = 0; i < kChannelCount; ++i) pose[i] = channels_[i].value;
  return pose;
}

// A glide gives way when the simulator's eye moved under it (the rig is out of step: stop), or
// when the user steers (the first group with input carries on at the glide's speed).
void CameraRig::interruptTransition(const std::array<int, kChannelCount>& sim,
                                    const InputSnapshot& input) {
  for (int i = 0; i < kChannelCount; ++i) {
    if (!channels_[i].valid || channels_[i].lastWritten != sim[i]) {
      reset();
      return;
    }
  }
  const bool groupHasInput[kInputGroupCount] = {hasKeyboardInput(input), hasControllerInput(input),
                                                hasMouseInput(input)};
  for (int g = 0; g < kInputGroupCount; ++g) {
    if (groupHasInput[g]) {
      transition_ = TransitionState{};
      groupVelocity_[g] = combinedVelocity_;
      return;
    }
  }
}

void CameraRig::adopt(const std::array<int, kChannelCount>& sim) {
  for (int i = 0; i < kChannelCount; ++i) {
    Channel& c = channels_[i];
    if (!c.valid || c.lastWritten != sim[i]) {
      c.value = sim[i];
      c.lastWritten = static_cast<std::int16_t>(sim[i]);
      c.valid = true;
    }
  }
}

// Moves by last tick's combined velocity.
void CameraRig::integrate(double dt, EyeState& eye) {
  for (int i = kChannelX; i <= kChannelZ; ++i) {
    channels_[i].value =
        std::clamp(channels_[i].value + combinedVelocity_[i] * dt, translationMin_, translationMax_);
    write(i, eye);
  }
  const bool turning = combinedVelocity_[kChannelHeading] != 0 ||
                       combinedVelocity_[kChannelPitch] != 0 || combinedVelocity_[kChannelBank] != 0;
  if (!turning) return;
  Channel& heading = channels_[kChannelHeading];
  heading.value = wrapHeading(heading.value + combinedVelocity_[kChannelHeading] * dt);
  for (int i : {kChannelPitch, kChannelBank}) {
    channels_[i].value =
        std::clamp(channels_[i].value + combinedVelocity_[i] * dt, -kQuarterTurn, kQuarterTurn);
  }
  for (int i = kChannelHeading; i <= kChannelBank; ++i) write(i, eye);
}

// Returns the zoom distance of the tick, the sum of the groups' distances.
double CameraRig::smoothGroups(const InputSnapshot& input, double dt, const EyeFrame& frame,
                               const ViewKindCameraSettings& settings) {
  const LevelAxis axis = levelRightAxis(frame, channels_[kChannelBank].value);
  const CameraParameters& keyboard = settings[InputGroup::Keyboard];
  const CameraParameters& controller = settings[InputGroup::Controller];
  const CameraParameters& mouse = settings[InputGroup::Mouse];
  double zoomDistance = 0;
  smoothGroup(0, keyboardMotion(input.keyboardMotion, keyboard), keyboard, axis, dt, zoomDistance);
  smoothGroup(1, controllerMotion(input.controllerMotion, input.axes, controller), controller, axis,
              dt, zoomDistance);
  smoothGroup(2, mouseMotion(input, dt, mouse), mouse, axis, dt, zoomDistance);

  combinedVelocity_.fill(0);
  for (const ChannelValues& g : groupVelocity_) {
    for (int i = 0; i < kChannelCount; ++i) combinedVelocity_[i] += g[i];
  }
  return zoomDistance;
}

void CameraRig::smoothGroup(int group, const WantedMotion& wanted, const CameraParameters& p,
                            const LevelAxis& axis, double dt, double& zoomDistance) {
  ChannelValues& v = groupVelocity_[group];

  const std::array<double, 3> target = translationVelocity(wanted, p, axis);
  const double tauT = timeConstant(MotionKind::Translation, p[CameraParameter::TranslationWeight],
                                   wanted.translating);
  for (int i = kChannelX; i <= kChannelZ; ++i) {
    v[i] = approach(v[i], target[i], tauT, dt, kTranslationEps).velocity;
    const double value = channels_[i].value;
    if ((value >= translationMax_ && v[i] > 0) || (value <= translationMin_ && v[i] < 0)) v[i] = 0;
  }

  const double tauR = timeConstant(MotionKind::Rotation, p[CameraParameter::PanWeight], wanted.rotating);
  for (int i = kChannelHeading; i <= kChannelBank; ++i) {
    v[i] = approach(v[i], wanted.rates[i - kChannelHeading], tauR, dt, kRotationEps).velocity;
  }
  // Pitch and bank stop dead at their limits, so that the way back starts at once.
  for (int i : {kChannelPitch, kChannelBank}) {
    const double value = channels_[i].value;
    if ((value >= kQuarterTurn && v[i] > 0) || (value <= -kQuarterTurn && v[i] < 0)) v[i] = 0;
  }

  const double tauZ = timeConstant(MotionKind::Zoom, p[CameraParameter::ZoomWeight], wanted.zooming);
  const ApproachStep zoom = approach(v[kChannelZoom], wanted.zoomRate, tauZ, dt, kZoomEps);
  v[kChannelZoom] = zoom.velocity;
  zoomDistance += zoom.distance;
}

// A zoom the simulator already holds outside [9.6, 4096] is never pulled back by a small step.
void CameraRig::zoomStep(double distance, EyeState& eye) {
  if (distance == 0) return;
  Channel& zoom = channels_[kChannelZoom];
  const double lo = std::min(kMinZoom, zoom.value);
  const double hi = std::max(kMaxZoom, zoom.value);
  double wanted = zoom.value + distance;
  if (wanted < lo || wanted > hi) {
    wanted = std::clamp(wanted, lo, hi);
    combinedVelocity_[kChannelZoom] = 0;
    for (ChannelValues& g : groupVelocity_) g[kChannelZoom] = 0;
  }
  zoom.value = wanted;
  write(kChannelZoom, eye);
}

void CameraRig::write(int index, EyeState& eye) {
  const std::int16_t word = channelWord(channels_[index].value);
  channels_[index].lastWritten = word;
  switch (index) {
    case kChannelX: eye.offsetX = word; break;
    case kChannelY: eye.offsetY = word; break;
    case kChannelZ: eye.offsetZ = word; break;
    case kChannelHeading: eye.heading = word; break;
    case kChannelPitch: eye.pitch = word; break;
    case kChannelBank: eye.bank = word; break;
    default: eye.zoom = static_cast<std::uint16_t>(word); break;
  }
}

}  // namespace zelto::camera
