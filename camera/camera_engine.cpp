#include "camera/camera_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/log.h"
#include "common/flat_earth.h"
#include "common/pose_math.h"
#include "common/sim_layout.h"
#include "common/utf8.h"
#include "simlink/aircraft_config.h"
#include "input/input_exchange.h"

namespace zelto::camera {

namespace {

constexpr double kPendingRequestSeconds = 1.0;  // a request waits this long for its view
constexpr double kEnteringWindowSeconds = 1.0;
constexpr double kMenuPickDelaySeconds = 0.1;   // a pick of the showing kind re-enters after this
constexpr double kMenuPickLifetimeSeconds = 1.0;
constexpr std::uint32_t kMenuCodeMask = 0xFF;
constexpr std::uint32_t kHighestMenuCode = 5;
constexpr double kDefaultZoom = 64.0;  // 1x
constexpr double kDegreesPerAngleUnit = 360.0 / 65536.0;
constexpr double kMetresPerLinearUnit = 1.0 / 256.0;
constexpr double kRadiansPerAngleUnit = 3.14159265358979323846 / 32768.0;

// The default static camera stands behind the aircraft and above it, looking along its heading
// and down towards it.
constexpr double kStaticBehindMetres = 40.0;
constexpr double kStaticAboveMetres = 8.0;
// The default exterior camera: behind and above the aircraft, looking down at it, so that the
// spot view shows the aircraft rather than its inside.
constexpr double kExteriorBehindMetres = 20.0;
constexpr double kExteriorAboveMetres = 4.0;

const char* viewKindName(ViewKind kind) {
  switch (kind) {
    case ViewKind::Interior: return "interior";
    case ViewKind::Exterior: return "exterior";
    case ViewKind::Static: return "static";
    case ViewKind::None: break;
  }
  return "none";
}

ViewKind validKind(std::uint32_t kind) {
  return kind >= 1 && kind <= 3 ? static_cast<ViewKind>(kind) : ViewKind::None;
}

}  // namespace

ViewKind viewKindOfMode(std::uint32_t viewMode, LinkState link) {
  const bool ready = link == LinkState::Ready;
  switch (viewMode) {
    case sim::kModeCockpit: return ViewKind::Interior;
    case sim::kModeTower: return ready ? ViewKind::Static : ViewKind::None;
    case sim::kModeSpot: return ready ? ViewKind::Exterior : ViewKind::None;
    default: return ViewKind::None;
  }
}

std::uint32_t viewModeOfKind(ViewKind kind) {
  switch (kind) {
    case ViewKind::Interior: return sim::kModeCockpit;
    case ViewKind::Exterior: return sim::kModeSpot;
    case ViewKind::Static: return sim::kModeTower;
    case ViewKind::None: break;
  }
  return 0;
}

CameraEngine::CameraEngine(SimulatorPort& simulator, InputPort& input, double secondsPerCount,
                           CounterClock clock)
    : simulator_(simulator),
      input_(input),
      effects_(secondsPerCount),
      secondsPerCount_(secondsPerCount),
      clock_(clock) {
  settings_.store(defaultCameraSettings());
}

bool CameraEngine::start() { return thread_.start(*this); }

void CameraEngine::stop() { thread_.stop(); }

void CameraEngine::requestViewpoint(const ViewpointRef& ref, const CameraPose& pose, Curve curve,
                                    Easing easing, double transitionMs, ViewKind kind) {
  ViewRequest r;
  r.kindOnly = 0;
  r.pose = pose;
  r.curve = static_cast<std::uint32_t>(curve);
  r.easing = static_cast<std::uint32_t>(easing);
  r.transitionMs = transitionMs;
  r.viewKind = static_cast<std::uint32_t>(kind);
  std::memcpy(r.viewpointRef, ref, sizeof r.viewpointRef);
  // Not queued: a newer request replaces one the camera thread has not taken yet.
  request_.modify([&](ViewRequest& slot) {
    r.sequence = slot.sequence + 1;
    slot = r;
  });
}

void CameraEngine::requestViewKind(std::uint32_t kind) {
  ViewRequest r;
  r.kindOnly = 1;
  r.curve = static_cast<std::uint32_t>(Curve::Cubic);
  r.easing = static_cast<std::uint32_t>(Easing::Out);
  r.transitionMs = 1000;
  r.viewKind = static_cast<std::uint32_t>(validKind(kind));
  request_.modify([&](ViewRequest& slot) {
    r.sequence = slot.sequence + 1;
    slot = r;
  });
}

void CameraEngine::tick(std::int64_t nowCounter, bool onceASecond, bool final, double dt) {
  Tick t{nowCounter, final, dt, dt, request_.load(), false};
  if (lastTickCounter_ && secondsPerCount_ > 0) {
    t.realDt = std::max(counterAgeSeconds(nowCounter, *lastTickCounter_, secondsPerCount_), 0.0);
  }
  lastTickCounter_ = nowCounter;
  t.requestNew = t.request.sequence != lastRequestSequence_;
  lastRequestSequence_ = t.request.sequence;

  if (!maintainLink(onceASecond)) return;
  readVariableSamples();

  SimulatorViewState view;
  if (!simulator_.readViewState(view)) {
    simulator_.forgetFlight();
    publishLinkStatus();
    leaveFlight();
    return;
  }
  const EyeState held{view.eyeOffset[0], view.eyeOffset[1], view.eyeOffset[2],
                      view.eyeAngles[0],  view.eyeAngles[1],  view.eyeAngles[2], view.rawZoom};
  effects_.takeBack(simulator_, view);  // the rig sees its own values

  const FlightUpdate flight = simulator_.updateFlight(nowCounter, dt, view.viewMode);
  if (!flight.up || !followAircraft(flight.cameUp, onceASecond)) {
    if (poseOn_) writePose(nowCounter, view.rawZoom, false);
    publishLinkStatus();
    leaveFlight();
    return;
  }
  // Published only for a settled flight, so that it does not flicker while one settles.
  aircraft_.store(flight.aircraft);

  const bool viewChanged = followView(view);
  EyeState eye;
  EyeFrame frame;
  eyeOfView(view, eye, frame);
  takeKindRequest(t, view);
  const bool capture = publishFocus(final);
  publishLinkStatus();

  if (viewKind_ == ViewKind::None) {
    publishStatus();
    writePose(nowCounter, view.rawZoom, false);
    return;
  }

  const InputSnapshot input = capture ? input_.take() : InputSnapshot{};
  followMenuPicks(t, viewChanged);
  const std::optional<EyeOutput> out = driveRig(t, eye, frame, input);
  if (final) rig_.reset();
  std::optional<EyeOutput> laid = out;
  layEffects(t, view, held, laid);
  const std::uint16_t simZoom = writeEye(view, laid);
  writePose(nowCounter, simZoom, !final && poseHeld());
  publishStatus();
}

void CameraEngine::finish() {
  leaveFlight();
  simulator_.close();
}

// Returns false (the tick ends) when the simulator is not attached.
bool CameraEngine::maintainLink(bool onceASecond) {
  if (simulator_.ensureAttached(onceASecond)) return true;
  simulator_.forgetFlight();
  publishLinkStatus();
  leaveFlight();
  return false;
}

// Identifies the aircraft when none is known yet, and checks once a second that it is still the
// one loaded. Returns false when another aircraft was loaded: the flight counts as gone, and the
// next settle identifies the new one.
bool CameraEngine::followAircraft(bool cameUp, bool onceASecond) {
  if (aircraftKnown_ && !cameUp && !onceASecond) return true;
  const std::optional<AircraftIdentity> found = simulator_.identifyAircraft();
  if (!found) return true;  // tried again on a later tick
  if (!aircraftKnown_) {
    adoptAircraft(*found);
    return true;
  }
  if (found->name == aircraftKnown_->name) return true;
  simulator_.forgetFlight();
  return false;
}

void CameraEngine::adoptAircraft(const AircraftIdentity& identity) {
  const std::optional<AircraftConfig> config = readAircraftConfig(identity.cfgPath);
  logf("Aircraft %s (aircraft.cfg %s)", toUtf8(identity.name).c_str(),
       config ? "read" : "unreadable: a C172's traits");
  traits_ = config ? deriveTraits(*config) : defaultTraits();
  aircraftKnown_ = identity;
  identified_.store(IdentifiedAircraft{identity, traits_});
}

void CameraEngine::readVariableSamples() {
  simulator_.readVariableSamples(sampleCursor_, [this](const VariableSample& sample, std::uint64_t mask) {
    effects_.ingest(sample, mask);
  });
  slewActive_ = simulator_.slewActive();
}

void CameraEngine::leaveFlight() {
  if (aircraftKnown_) {
    aircraftKnown_.reset();
    traits_ = defaultTraits();
    identified_.store(std::nullopt);
  }
  aircraft_.store(AircraftPosition{});
  status_.store(CameraStatus{});
  input_.publishFocus(0, false, false);
  rig_.invalidateChannels();
  rig_.reset();
  viewKind_ = ViewKind::None;
  viewId_ = 0;
  pending_.reset();
  entering_.reset();
  menuWord_.reset();
  pick_.reset();
  staticEye_ = StaticEye{};
  poseOn_ = false;
  effects_.reset();
}

// Returns true when the showing view changed since the last tick.
bool CameraEngine::followView(const SimulatorViewState& view) {
  const ViewKind kind = viewKindOfMode(view.viewMode, simulator_.linkState());
  const std::uint32_t id = kind == ViewKind::None ? 0 : view.viewAddress;
  if (kind == viewKind_ && id == viewId_) return false;
  logf("Camera view %s (FS view mode %d)", viewKindName(kind), static_cast<int>(view.viewMode));
  rig_.invalidateChannels();
  rig_.reset();
  if (kind == ViewKind::Static) {
    rig_.setTranslationRange(-kStaticTranslationLimit, kStaticTranslationLimit);
  } else {
    rig_.setTranslationRange(-kInteriorTranslationLimit, kInteriorTranslationLimit - 1);
  }
  viewKind_ = kind;
  viewId_ = id;
  staticEye_ = StaticEye{};
  enteredKind_ = static_cast<std::uint32_t>(kind);
  std::memset(enteredRef_, 0, sizeof enteredRef_);
  effects_.reset();
  return true;
}

// The static camera is the program's own: its eye never goes into the simulator's tower view.
void CameraEngine::eyeOfView(const SimulatorViewState& view, EyeState& eye, EyeFrame& frame) const {
  eye.zoom = view.rawZoom;
  if (viewKind_ == ViewKind::Static) {
    const double* v = staticEye_.values;
    eye.offsetX = channelWord(v[kChannelX]);
    eye.offsetY = channelWord(v[kChannelY]);
    eye.offsetZ = channelWord(v[kChannelZ]);
    eye.heading = channelWord(v[kChannelHeading]);
    eye.pitch = channelWord(v[kChannelPitch]);
    eye.bank = channelWord(v[kChannelBank]);
    frame = frameFromAngles(eye.heading, eye.pitch, eye.bank);
    return;
  }
  eye.offsetX = view.eyeOffset[0];
  eye.offsetY = view.eyeOffset[1];
  eye.offsetZ = view.eyeOffset[2];
  eye.heading = view.eyeAngles[0];
  eye.pitch = view.eyeAngles[1];
  eye.bank = view.eyeAngles[2];
  std::memcpy(frame.rows, view.orientation, sizeof frame.rows);
}

// A request for another view kind switches the simulator's view and waits for it.
void CameraEngine::takeKindRequest(const Tick& t, const SimulatorViewState& view) {
  if (pending_) {
    pending_->secondsLeft -= t.dt;
    if (pending_->secondsLeft <= 0) pending_.reset();
  }
  if (!t.requestNew || t.final) return;
  const ViewKind kind = validKind(t.request.viewKind);
  if (kind == ViewKind::None || kind == viewKind_) return;
  const std::uint32_t mode = viewModeOfKind(kind);
  if (viewKindOfMode(mode, simulator_.linkState()) != kind) return;  // not available now
  if (simulator_.writeViewMode(view, mode)) pending_ = PendingRequest{t.request, kPendingRequestSeconds};
}

// Returns whether the camera captures input this tick.
bool CameraEngine::publishFocus(bool final) {
  const CameraOptions options = options_.load();
  input::FocusDecision focus;
  if (!final) {
    const std::uint32_t hasInput = simulator_.simulatorHasInput();
    const std::uint32_t lostFocus = hasInput ? 0 : simulator_.simulatorLostFocus();
    focus = input::decideInputFocus({hasInput ? hasInput : lostFocus, hasInput != 0, lostFocus != 0},
                                    options.needFsFocus);
  }
  const bool cameraActive = viewKind_ != ViewKind::None && !(options.stopWhileSlewing && slewActive_);
  input_.publishFocus(focus.window, cameraActive, focus.swallowKeys);
  return focus.window != 0 && cameraActive;
}

// A pick in the simulator's view menu of the kind already showing enters that view afresh.
void CameraEngine::followMenuPicks(const Tick& t, bool viewChanged) {
  if (pick_) pick_->seconds += t.dt;
  std::uint32_t word = 0;
  const LinkState link = simulator_.linkState();
  if (link == LinkState::Ready && simulator_.readMenuViewCommand(word)) {
    if (menuWord_ && *menuWord_ != word) {
      std::uint32_t code = word & kMenuCodeMask;
      if (code > kHighestMenuCode) code = 0;
      pick_ = MenuPick{viewKindOfMode(code, link), 0.0};
    }
    menuWord_ = word;
  }
  if (pick_ && viewChanged && viewKind_ == pick_->wanted) pick_.reset();
  if (!t.final) {
    if (viewChanged) {
      entering_ = Entering{kEnteringWindowSeconds, false};
    } else if (pick_ && pick_->seconds >= kMenuPickDelaySeconds && viewKind_ == pick_->wanted) {
      entering_ = Entering{kEnteringWindowSeconds, false};
      pick_.reset();
    }
  }
  if (pick_ && pick_->seconds > kMenuPickLifetimeSeconds) pick_.reset();
}

// Nothing to write this tick when the camera waits for a pose.
std::optional<EyeOutput> CameraEngine::driveRig(const Tick& t, const EyeState& eye,
                                                const EyeFrame& frame, const InputSnapshot& input) {
  const bool requestForThisKind = t.requestNew && validKind(t.request.viewKind) == viewKind_;
  if (requestForThisKind && t.request.kindOnly && !t.final) {
    entering_ = Entering{kEnteringWindowSeconds, true};
  }
  // A viewpoint picked while its view is being entered is the pose to enter with, not lost.
  if (entering_ && requestForThisKind && !t.request.kindOnly) {
    pending_ = PendingRequest{t.request, kPendingRequestSeconds};
  }
  if (entering_) return enterView(t, eye, frame, input);
  if (requestForThisKind && !t.request.kindOnly) return startGlide(t.request, eye);
  return updateRig(t, eye, frame, input);
}

// A viewpoint of the showing kind: the camera glides there along the viewpoint's curve. A static
// viewpoint is first measured from the static camera's own anchor, so that the glide is one
// straight line; with no anchor yet, the viewpoint and its anchor are taken up at once.
EyeOutput CameraEngine::startGlide(const ViewRequest& request, const EyeState& eye) {
  Choice choice{request.pose, {}};
  std::memcpy(choice.ref, request.viewpointRef, sizeof choice.ref);
  if (viewKind_ == ViewKind::Static) {
    if (!staticEye_.anchorKnown) return takeUp(eye, choice);
    restoreStaticChannels();
    const CameraPose& p = request.pose;
    const GeoPosition place =
        offsetGeoPosition({p.anchorLatitudeDeg, p.anchorLongitudeDeg, p.anchorAltitudeMetres},
                          p.offsetX * kMetresPerLinearUnit, p.offsetY * kMetresPerLinearUnit,
                          p.offsetZ * kMetresPerLinearUnit);
    const MetreOffset fromAnchor = metreOffsetOf(staticEye_.anchor, place);
    choice.pose.offsetX = fromAnchor.east / kMetresPerLinearUnit;
    choice.pose.offsetY = fromAnchor.up / kMetresPerLinearUnit;
    choice.pose.offsetZ = fromAnchor.north / kMetresPerLinearUnit;
  }
  recordEntered(choice.ref);
  const EyeOutput out = rig_.startTransition(eye, choice.pose, static_cast<Curve>(request.curve),
                                             static_cast<Easing>(request.easing), request.transitionMs);
  glideSetsOut_ = rig_.transitionRunning();
  return out;
}

// The static eye is the program's own, kept in full: a rig that lost its channels takes them back
// from it, never from its 16-bit words (a camera far from its anchor would jump by 256 m steps).
void CameraEngine::restoreStaticChannels() {
  for (int i = kChannelX; i <= kChannelBank; ++i) rig_.restoreChannel(i, staticEye_.values[i]);
}

EyeOutput CameraEngine::updateRig(const Tick& t, const EyeState& eye, const EyeFrame& frame,
                                  const InputSnapshot& input) {
  if (viewKind_ == ViewKind::Static) restoreStaticChannels();
  const CameraSettings settings = settings_.load();
  return rig_.update(eye, input, t.dt, t.realDt, frame, settings.forKind(viewKind_));
}

// Entering a view takes up, in this order: the viewpoint of a request that waited for this view,
// the viewpoint selected for this kind, or the kind's default pose.
std::optional<EyeOutput> CameraEngine::enterView(const Tick& t, const EyeState& eye,
                                                 const EyeFrame& frame, const InputSnapshot& input) {
  entering_->windowSeconds -= t.dt;
  std::optional<Choice> choice;
  if (pending_ && validKind(pending_->request.viewKind) == viewKind_) {
    if (pending_->request.kindOnly) {
      entering_->fromKindOnly = true;
    } else {
      choice = Choice{pending_->request.pose, {}};
      std::memcpy(choice->ref, pending_->request.viewpointRef, sizeof choice->ref);
    }
    pending_.reset();
  }
  if (!choice && !entering_->fromKindOnly) choice = selectedPose();
  if (!choice) {
    choice = defaultPose();
    if (!choice && viewKind_ == ViewKind::Static && entering_->windowSeconds > 0) {
      return std::nullopt;  // wait for the aircraft's position
    }
  }
  entering_.reset();
  if (choice) return takeUp(eye, *choice);
  rig_.invalidateChannels();
  return updateRig(t, eye, frame, input);
}

// The interior and exterior selections belong to an aircraft: another aircraft's are never taken
// up. (The interface starts every aircraft it loads without a selection, so there is nothing to
// wait for while it catches up with an aircraft change.)
std::optional<CameraEngine::Choice> CameraEngine::selectedPose() const {
  const std::optional<ViewpointSelection> selection = selection_.load();
  if (!selection || viewKind_ == ViewKind::None) return std::nullopt;
  const std::wstring aircraft = aircraftKnown_ ? aircraftKnown_->name : std::wstring();
  if (viewKind_ != ViewKind::Static && selection->aircraft != aircraft) return std::nullopt;
  const SelectedViewpoint& selected = selection->kinds[viewKindIndex(viewKind_)];
  if (!selected.present) return std::nullopt;
  Choice choice{selected.pose, {}};
  std::memcpy(choice.ref, selected.ref, sizeof choice.ref);
  return choice;
}

std::optional<CameraEngine::Choice> CameraEngine::defaultPose() const {
  Choice choice{CameraPose{}, {static_cast<std::uint32_t>(viewKind_), 0, 0, 0}};
  choice.pose.zoom = kDefaultZoom;
  switch (viewKind_) {
    case ViewKind::Exterior:
      choice.pose.offsetY = kExteriorAboveMetres / kMetresPerLinearUnit;
      choice.pose.offsetZ = -kExteriorBehindMetres / kMetresPerLinearUnit;
      choice.pose.pitch = std::atan2(kExteriorAboveMetres, kExteriorBehindMetres) / kRadiansPerAngleUnit;
      return choice;
    case ViewKind::Static: {
      const AircraftPosition aircraft = aircraft_.load();
      if (!aircraft.valid) break;  // the simulator's tower position serves here once it is read
      const double heading = aircraft.headingUnits * kRadiansPerAngleUnit;
      const GeoPosition spot =
          offsetGeoPosition(aircraft.position, -kStaticBehindMetres * std::sin(heading),
                            kStaticAboveMetres, -kStaticBehindMetres * std::cos(heading));
      choice.pose.anchorLatitudeDeg = spot.latitudeDeg;
      choice.pose.anchorLongitudeDeg = spot.longitudeDeg;
      choice.pose.anchorAltitudeMetres = spot.altitudeMetres;
      choice.pose.heading = aircraft.headingUnits;
      choice.pose.pitch = std::atan2(kStaticAboveMetres, kStaticBehindMetres) / kRadiansPerAngleUnit;
      return choice;
    }
    case ViewKind::Interior:  // the aircraft's own cockpit eye point, once aircraft are identified
    case ViewKind::None:
      break;
  }
  return std::nullopt;
}

EyeOutput CameraEngine::takeUp(const EyeState& eye, const Choice& choice) {
  if (viewKind_ == ViewKind::Static) {
    staticEye_.anchor = {choice.pose.anchorLatitudeDeg, choice.pose.anchorLongitudeDeg,
                         choice.pose.anchorAltitudeMetres};
    staticEye_.anchorKnown = true;
  }
  recordEntered(choice.ref);
  return rig_.jumpTo(eye, choice.pose);
}

// The viewpoint the camera last took up, for the user interface to mark.
void CameraEngine::recordEntered(const std::uint32_t (&ref)[4]) {
  enteredKind_ = ref[0];
  std::memcpy(enteredRef_, ref + 1, sizeof enteredRef_);
}

// Returns the raw zoom the simulator holds after the writes.
std::uint16_t CameraEngine::writeEye(const SimulatorViewState& view,
                                     const std::optional<EyeOutput>& out) {
  if (!out) return view.rawZoom;
  const EyeState& e = out->eye;
  bool ok = true;
  if (viewKind_ == ViewKind::Static) {
    for (int i = kChannelX; i <= kChannelBank; ++i) staticEye_.values[i] = rig_.channel(i).value;
  } else {
    if (out->positionChanged) ok = simulator_.writeEyeOffset(view, {e.offsetX, e.offsetY, e.offsetZ});
    if (ok && out->anglesChanged) {
      ok = simulator_.writeEyeAngles(view, {e.heading, e.pitch, e.bank}) &&
           simulator_.writeOrientationMatrix(view, e.heading, e.pitch, e.bank);
    }
  }
  if (ok && out->zoomChanged) ok = simulator_.writeZoom(view, e.zoom);
  if (ok) return e.zoom;
  // The next tick adopts the simulator's eye afresh.
  rig_.invalidateChannels();
  rig_.reset();
  effects_.dropApplied();
  return view.rawZoom;
}

// The effects ride on the rig's eye in the interior and exterior views; off (final tick, link
// not Ready) they give the rig's own values back to the view.
void CameraEngine::layEffects(const Tick& t, const SimulatorViewState& view, const EyeState& held,
                              std::optional<EyeOutput>& out) {
  if (viewKind_ != ViewKind::Interior && viewKind_ != ViewKind::Exterior) return;
  const bool on = !t.final && simulator_.linkState() == LinkState::Ready;
  effects_.lay({t.now, t.dt, on, viewKind_, enteredKind_, enteredRef_, traits_}, view, held, out);
}

bool CameraEngine::poseHeld() const {
  if (entering_) return false;
  for (int i = 0; i < kChannelCount; ++i) {
    if (!rig_.channel(i).valid) return false;
  }
  return viewKind_ != ViewKind::Static || staticEye_.anchorKnown;
}

void CameraEngine::writePose(std::int64_t now, std::uint16_t simZoom, bool active) {
  CameraPoseState camera;
  if (active) {
    const ChannelValues values = rig_.currentPose();
    const ChannelValues& rates = rig_.combinedVelocity();
    for (int i = 0; i < 3; ++i) {
      camera.offsetMetres[i] = values[kChannelX + i] * kMetresPerLinearUnit;
      camera.offsetRateMetres[i] = rates[kChannelX + i] * kMetresPerLinearUnit;
    }
    // The rig counts pitch down and bank left as positive; the camera state the other way.
    camera.headingDeg = values[kChannelHeading] * kDegreesPerAngleUnit;
    camera.pitchDeg = -values[kChannelPitch] * kDegreesPerAngleUnit;
    camera.bankDeg = -values[kChannelBank] * kDegreesPerAngleUnit;
    camera.headingRateDeg = rates[kChannelHeading] * kDegreesPerAngleUnit;
    camera.pitchRateDeg = -rates[kChannelPitch] * kDegreesPerAngleUnit;
    camera.bankRateDeg = -rates[kChannelBank] * kDegreesPerAngleUnit;
    if (viewKind_ == ViewKind::Static) camera.origin = staticEye_.anchor;
    const CameraRig::Channel& zoom = rig_.channel(kChannelZoom);
    camera.holdsZoom = zoom.valid;
    camera.zoom = zoom.value;
    camera.zoomReference = static_cast<std::uint16_t>(zoom.lastWritten);
  }
  if (active) effects_.addToPose(camera);
  const std::int64_t stamp = glideStamp(now, active);
  // The aircraft's terms join here once they exist.
  const PoseRecord record = fillPoseRecord(camera, AircraftTerms{}, stamp, simZoom, active);
  if (simulator_.writePose(record)) poseOn_ = active;
}

// A glide sets out when its first pose reaches the picture, not when its tick began: the tick's
// own work (reading and writing the simulator) takes milliseconds, during which the picture still
// stands on the pose before. That pose is stamped when it is written, and the glide's clock starts
// then; every later pose is stamped with its tick, at the glide's time for that tick.
std::int64_t CameraEngine::glideStamp(std::int64_t now, bool active) {
  const bool setsOut = glideSetsOut_;
  glideSetsOut_ = false;
  if (!setsOut || !active || clock_ == nullptr || secondsPerCount_ <= 0) return now;
  const std::int64_t written = std::max(clock_(), now);
  rig_.delayTransition(counterAgeSeconds(written, now, secondsPerCount_));
  return written;
}

CameraPose CameraEngine::rigPose() const {
  const ChannelValues v = rig_.currentPose();
  CameraPose pose{v[kChannelX], v[kChannelY], v[kChannelZ], v[kChannelHeading],
                  v[kChannelPitch], v[kChannelBank], v[kChannelZoom]};
  if (viewKind_ == ViewKind::Static) {
    pose.anchorLatitudeDeg = staticEye_.anchor.latitudeDeg;
    pose.anchorLongitudeDeg = staticEye_.anchor.longitudeDeg;
    pose.anchorAltitudeMetres = staticEye_.anchor.altitudeMetres;
  }
  return pose;
}

void CameraEngine::publishLinkStatus() {
  simulatorStatus_.store(simulator_.status());
  // The folder changes only when another simulator installation is found: publish on change.
  std::wstring folder = simulator_.simulatorFolder();
  if (!folder.empty() && folder != publishedFolder_) {
    publishedFolder_ = std::move(folder);
    simulatorFolder_.store(publishedFolder_);
  }
}

void CameraEngine::publishStatus() {
  CameraStatus s;
  s.viewKind = static_cast<std::uint32_t>(viewKind_);
  if (viewKind_ != ViewKind::None) s.pose = rigPose();
  s.enteredKind = enteredKind_;
  std::memcpy(s.enteredRef, enteredRef_, sizeof s.enteredRef);
  s.busy = entering_ || rig_.transitionRunning();
  if (pending_) std::memcpy(s.pendingRef, pending_->request.viewpointRef, sizeof s.pendingRef);
  s.lastRequestSequence = lastRequestSequence_;
  status_.store(s);
}

}  // namespace zelto::camera
