/*
 * Drives CameraEngine tick by tick against FakeSimulator and FakeInput, checking how it detects
 * view kinds, carries out or defers viewpoint and kind requests, hands input capture and focus to
 * the input port, survives failed writes and lost flights, and lets go on the final tick. Each
 * test changes the fakes' fields between ticks (view mode and address, attached, flightUp,
 * failWrites, aircraft) and then reads back the engine's status, the pose records the engine wrote
 * and the fakes' call and write counters. The EngineTest fixture moves the counter on by 100 each
 * tick with a fixed dt, so durations in these tests are counts of ticks.
 */
#include "camera/camera_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/camera/fake_ports.h"

namespace zelto::camera {
namespace {

using testing::FakeInput;
using testing::FakeSimulator;
namespace motion = input::motion;

// Seconds per tick; every duration below becomes a whole number of these ticks.
constexpr double kDt = 0.01;

class EngineTest : public ::testing::Test {
 protected:
  // Passes the current counter, flags only the very first call as the first tick, and then moves
  // the counter on by 100; final marks the last tick before finish().
  void tick(bool final = false) {
    engine.tick(now, ticks == 0, final, kDt);
    now += 100;
    ++ticks;
  }
  // Rounds to the nearest tick count, so 0.3 s gives 30 ticks and 1.1 s gives 110, without losing
  // one to floating error in seconds / kDt.
  void ticksFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) tick();
  }
  // The tests pair mode 2 with address 0x1000, mode 3 with 0x3000 and mode 4 with 0x2000, and
  // change both fields together.
  void showMode(std::uint32_t mode, std::uint32_t address) {
    sim.view.viewMode = mode;
    sim.view.viewAddress = address;
  }
  // Heading, pitch and zoom are fixed, so poses built here differ only in their offsets.
  static CameraPose poseAt(double x, double y, double z) {
    CameraPose p;
    p.offsetX = x;
    p.offsetY = y;
    p.offsetZ = z;
    p.heading = 1000;
    p.pitch = 500;
    p.zoom = 128;
    return p;
  }
  // Undefined until the engine has written at least one pose; every test that calls it ticks
  // first.
  const PoseRecord& lastPose() const { return sim.poses.back(); }

  test::LogCapture log;
  FakeSimulator sim;
  FakeInput input;
  CameraEngine engine{sim, input};
  std::int64_t now = 1000;
  int ticks = 0;
};

// Mode 2 maps to Interior whatever the link state, while modes 3 and 4 need a Ready link and
// otherwise map to None; modes 1 and 5 map to None. The second loop checks that viewModeOfKind and
// viewKindOfMode invert each other for the three kinds.
TEST(ViewKindTableTest, StaticAndExteriorNeedTheModule) {
  struct Case {
    std::uint32_t mode;
    LinkState link;
    ViewKind kind;
  };
  for (const Case& c : {Case{2, LinkState::Ready, ViewKind::Interior}, Case{2, LinkState::NotFound, ViewKind::Interior},
                        Case{3, LinkState::Ready, ViewKind::Static}, Case{3, LinkState::Refused, ViewKind::None},
                        Case{4, LinkState::Ready, ViewKind::Exterior}, Case{4, LinkState::NotReady, ViewKind::None},
                        Case{1, LinkState::Ready, ViewKind::None}, Case{5, LinkState::Ready, ViewKind::None}}) {
    EXPECT_EQ(viewKindOfMode(c.mode, c.link), c.kind) << c.mode;
  }
  for (ViewKind k : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    EXPECT_EQ(viewKindOfMode(viewModeOfKind(k), LinkState::Ready), k);
  }
}

// While detached, every tick still calls ensure (5 calls), but connect is called just once in
// these 5 ticks; the view, the samples and the input are never touched and no pose is written.
TEST_F(EngineTest, WithoutTheSimulatorOnlyTheLinkIsMaintained) {
  sim.attached = false;
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(sim.ensureCalls, 5);
  EXPECT_EQ(sim.connectCalls, 1) << "only the once-a-second tick may connect";
  EXPECT_EQ(sim.viewReads, 0);
  EXPECT_TRUE(sim.poses.empty());
  EXPECT_EQ(input.takeCount, 0);
  EXPECT_EQ(input.last.simWindow, 0u);
  EXPECT_EQ(sim.sampleReads, 0);
}

// The folder is empty before the first tick, and once read it is kept after the simulator detaches
// and its folder is cleared.
TEST_F(EngineTest, TheSimulatorFolderStaysPublishedAfterTheSimulatorEnds) {
  EXPECT_EQ(engine.readSimulatorFolder(), L"");
  tick();
  EXPECT_EQ(engine.readSimulatorFolder(), L"C:\\FS9\\");
  sim.attached = false;
  sim.folder.clear();
  tick();
  EXPECT_EQ(engine.readSimulatorFolder(), L"C:\\FS9\\") << "the marker still belongs there";
}

// On detaching, the engine must tell the link to forget the flight, report view kind 0, invalidate
// the aircraft position and clear the focus window; reattaching must log the interior view a
// second time.
TEST_F(EngineTest, AFlightThatDisappearsIsLeft) {
  sim.aircraft.valid = true;
  tick();
  ASSERT_EQ(engine.readStatus().viewKind, 1u);
  ASSERT_TRUE(engine.readAircraftPosition().valid);
  sim.attached = false;
  tick();
  EXPECT_GE(sim.forgetFlightCalls, 1) << "the link logs the flight's loss";
  EXPECT_EQ(engine.readStatus().viewKind, 0u);
  EXPECT_FALSE(engine.readAircraftPosition().valid);
  EXPECT_EQ(input.last.simWindow, 0u);
  sim.attached = true;
  tick();
  EXPECT_EQ(log.count("Camera view interior (FS view mode 2)"), 2) << "the view is found afresh";
}

// A change of view mode must produce exactly one log line, and the exterior view must be written
// as active.
TEST_F(EngineTest, AViewChangeIsLoggedOnceAndDropsTheMotion) {
  tick();
  EXPECT_EQ(log.count("Camera view interior (FS view mode 2)"), 1);
  showMode(4, 0x2000);
  ticksFor(0.2);
  EXPECT_EQ(log.count("Camera view exterior (FS view mode 4)"), 1);
  EXPECT_EQ(lastPose().flags, kPoseFlagWritten | kPoseFlagActive);

  // A long release glide under way when the view changes...
  CameraSettings slow = defaultCameraSettings();
  // A translation weight of 100 makes the release glide long, so the eye is still moving when the
  // view changes below.
  slow.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::TranslationWeight] = 100;
  engine.setCameraSettings(slow);
  input.next.keyboardMotion = motion::kRight;
  ticksFor(0.5);
  input.next.keyboardMotion = 0;
  tick();
  ASSERT_GT(sim.view.eyeOffset[0], 0);
  // ...is dropped: the cockpit view adopts the simulator's eye and stands still.
  showMode(2, 0x1000);
  // The interior view is logged a second time; the eye it adopts must then stay put for 30 ticks,
  // proving the exterior glide was dropped.
  tick();
  EXPECT_EQ(log.count("Camera view interior (FS view mode 2)"), 2);
  const std::int16_t adopted = sim.view.eyeOffset[0];
  ticksFor(0.3);
  EXPECT_EQ(sim.view.eyeOffset[0], adopted);
}

// Both requests land before one tick: the sequence reaches 2 and only the second, an instant jump,
// is carried out and echoed.
TEST_F(EngineTest, OnlyTheNewerOfTwoRequestsIsCarriedOut) {
  tick();
  const ViewpointRef first = {1, 11, 0, 0};
  const ViewpointRef second = {1, 22, 0, 0};
  engine.requestViewpoint(first, poseAt(100, 0, 0), Curve::Instant, Easing::In, 1000, ViewKind::Interior);
  engine.requestViewpoint(second, poseAt(0, 200, 0), Curve::Instant, Easing::In, 1000, ViewKind::Interior);
  tick();
  const CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.lastRequestSequence, 2u);
  EXPECT_EQ(status.enteredKind, 1u);
  EXPECT_EQ(status.enteredRef[0], 22u);
  EXPECT_EQ(sim.view.eyeOffset[0], 0);
  EXPECT_EQ(sim.view.eyeOffset[1], 200);
  EXPECT_EQ(status.pose.offsetY, 200);
  tick();
  EXPECT_EQ(sim.view.eyeOffset[1], 200) << "a request is carried out once";
}

// With stopWhileSlewing and slew on, the engine takes no input and turns camera commands off, yet
// still passes the simulator window; the eye does not move. Once slew ends, input is taken again
// and forward motion reaches the eye.
TEST_F(EngineTest, SlewingWithThePauseOptionStopsCapture) {
  CameraOptions options;
  options.stopWhileSlewing = true;
  engine.setCameraOptions(options);
  input.next.keyboardMotion = motion::kForward;
  sim.slew = true;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(input.takeCount, 0);
  EXPECT_FALSE(input.last.cameraCommands);
  EXPECT_EQ(input.last.simWindow, FakeSimulator::kWindow);
  EXPECT_EQ(sim.view.eyeOffset[2], 0);

  sim.slew = false;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_GT(input.takeCount, 0);
  EXPECT_TRUE(input.last.cameraCommands);
  EXPECT_GT(sim.view.eyeOffset[2], 0);
}

// Losing focus clears the window handed to input while the one input take already made stays at 1;
// with needFsFocus off the window is passed again but keys are no longer swallowed, and input is
// taken again.
TEST_F(EngineTest, FocusFollowsTheSimulatorWindow) {
  tick();
  EXPECT_EQ(input.last.simWindow, FakeSimulator::kWindow);
  EXPECT_TRUE(input.last.swallowKeys);
  sim.focused = false;  // another program in front
  tick();
  EXPECT_EQ(input.last.simWindow, 0u) << "'need FS focus' is on by default";
  EXPECT_EQ(input.takeCount, 1);
  CameraOptions options;
  options.needFsFocus = false;
  engine.setCameraOptions(options);
  tick();
  EXPECT_EQ(input.last.simWindow, FakeSimulator::kWindow);
  EXPECT_FALSE(input.last.swallowKeys);
  EXPECT_EQ(input.takeCount, 2);
}

// An exterior request while the interior shows must write mode 4 exactly once and park the
// request, its id 7 appearing in pendingRef[1]; 30 ticks later, on entering mode 4, the pose is
// applied in one step.
TEST_F(EngineTest, ARequestForAnotherKindWaitsForItsView) {
  tick();
  const ViewpointRef ref = {2, 7, 0, 0};
  engine.requestViewpoint(ref, poseAt(-300, 50, 0), Curve::Cubic, Easing::InOut, 1000, ViewKind::Exterior);
  tick();
  ASSERT_EQ(sim.modeWrites, std::vector<std::uint32_t>{4});
  EXPECT_EQ(engine.readStatus().pendingRef[1], 7u);
  ticksFor(0.3);
  showMode(4, 0x2000);
  tick();
  // Taken up at once on entering, no glide.
  EXPECT_EQ(sim.view.eyeOffset[0], -300);
  EXPECT_EQ(sim.view.eyeOffset[1], 50);
  const CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.enteredKind, 2u);
  EXPECT_EQ(status.enteredRef[0], 7u);
  EXPECT_EQ(status.pendingRef[1], 0u);
}

// After 110 ticks the parked request is gone, so entering the exterior gives the default pose:
// offsets 0, 1024, -5120, and pitch atan2(4, 20) * 32768 / pi, about 2059 angle units, within 1.
TEST_F(EngineTest, APendingRequestIsForgottenAfterASecond) {
  tick();
  const ViewpointRef ref = {2, 7, 0, 0};
  engine.requestViewpoint(ref, poseAt(-300, 50, 0), Curve::Cubic, Easing::InOut, 1000, ViewKind::Exterior);
  tick();
  ticksFor(1.1);
  EXPECT_EQ(engine.readStatus().pendingRef[1], 0u);
  showMode(4, 0x2000);
  tick();
  // The default exterior pose: 20 m behind, 4 m above, looking down at the aircraft.
  EXPECT_EQ(sim.view.eyeOffset[0], 0);
  EXPECT_EQ(sim.view.eyeOffset[1], 4 * 256);
  EXPECT_EQ(sim.view.eyeOffset[2], -20 * 256);
  EXPECT_NEAR(sim.view.eyeAngles[1], std::atan2(4.0, 20.0) * 32768 / std::numbers::pi, 1.0);
  EXPECT_EQ(engine.readStatus().enteredRef[0], 0u);
}

// With the link NotReady a request for kind 3 must not write any view mode.
TEST_F(EngineTest, ARequestForAnUnavailableKindDoesNothing) {
  sim.link = LinkState::NotReady;
  tick();
  engine.requestViewKind(3);
  tick();
  EXPECT_TRUE(sim.modeWrites.empty());
}

// Motion raises the eye above the default height; kind 7 is ignored, while kind 2 while the
// exterior shows resets to the default pose without writing a mode, and the sequence then reads 2.
TEST_F(EngineTest, AKindRequestForTheShowingKindEntersItAfresh) {
  showMode(4, 0x2000);
  tick();
  input.next.keyboardMotion = motion::kUp;
  ticksFor(0.3);
  input.next.keyboardMotion = 0;
  ticksFor(0.5);
  const std::int16_t defaultHeight = 4 * 256;
  ASSERT_GT(sim.view.eyeOffset[1], defaultHeight);
  engine.requestViewKind(7);  // no such kind: nothing happens
  tick();
  EXPECT_GT(sim.view.eyeOffset[1], defaultHeight);
  engine.requestViewKind(2);
  tick();
  EXPECT_EQ(sim.view.eyeOffset[1], defaultHeight) << "back to the default exterior pose";
  EXPECT_TRUE(sim.modeWrites.empty());
  EXPECT_EQ(engine.readStatus().lastRequestSequence, 2u);
}

// A menu word already set when the camera starts only primes the engine's memory; a later changed
// word re-enters the showing view, but only after more than 0.1 s.
TEST_F(EngineTest, AMenuPickOfTheShowingKindEntersItAfresh) {
  showMode(4, 0x2000);
  sim.menuWord = 0x0302;  // a pick made before this run of the camera only sets the memory
  tick();
  ASSERT_EQ(sim.view.eyeOffset[0], 0);
  input.next.keyboardMotion = motion::kRight;
  ticksFor(0.3);
  input.next.keyboardMotion = 0;
  ticksFor(0.1);
  ASSERT_NE(sim.view.eyeOffset[0], 0);
  EXPECT_EQ(log.count("Camera view exterior (FS view mode 4)"), 1);

  sim.menuWord = 0x0404;  // "Exterior (Zelto)" picked again
  tick();
  EXPECT_NE(sim.view.eyeOffset[0], 0) << "not before 0.1 s";
  ticksFor(0.15);
  EXPECT_EQ(sim.view.eyeOffset[0], 0) << "back to the default exterior pose";
}

// On entering a view the camera takes up the viewpoint the user interface holds selected for it,
// when that selection is the loaded aircraft's; a kind request enters with the default instead.
TEST_F(EngineTest, EnteringAViewTakesUpTheViewpointSelectedForIt) {
  // The selection names the same aircraft as the simulator's identity, so entering the exterior
  // takes up its pose and ref id 9, again after a round trip through the cockpit; a plain kind
  // request for 2 falls back to the default.
  AircraftIdentity plane;
  plane.name = L"plane";
  sim.aircraftIdentity = plane;
  ViewpointSelection selection;
  selection.aircraft = L"plane";
  selection.kinds[viewKindIndex(ViewKind::Exterior)] = {true, poseAt(-300, 50, 0), {2, 9, 0, 0}};
  engine.setViewpointSelection(selection);
  showMode(4, 0x2000);
  tick();
  ticksFor(0.1);
  EXPECT_EQ(sim.view.eyeOffset[0], -300);
  EXPECT_EQ(sim.view.eyeOffset[1], 50);
  EXPECT_EQ(engine.readStatus().enteredRef[0], 9u);

  showMode(2, 0x1000);  // to the cockpit and back: the exterior selection again
  ticksFor(0.1);
  showMode(4, 0x2000);
  tick();
  EXPECT_EQ(sim.view.eyeOffset[0], -300);
  EXPECT_EQ(engine.readStatus().enteredRef[0], 9u);

  engine.requestViewKind(2);  // "Switch to exterior viewpoint" with no viewpoint: the default
  tick();
  EXPECT_EQ(sim.view.eyeOffset[0], 0);
  EXPECT_EQ(sim.view.eyeOffset[1], 4 * 256);
  EXPECT_EQ(engine.readStatus().enteredRef[0], 0u);
}

// The selection names another aircraft, so the default exterior pose is used at once and no ref is
// echoed.
TEST_F(EngineTest, AnotherAircraftsSelectionIsNeverTakenUp) {
  AircraftIdentity plane;
  plane.name = L"plane";
  sim.aircraftIdentity = plane;
  ViewpointSelection selection;
  selection.aircraft = L"older plane";
  selection.kinds[viewKindIndex(ViewKind::Exterior)] = {true, poseAt(-300, 50, 0), {2, 9, 0, 0}};
  engine.setViewpointSelection(selection);
  showMode(4, 0x2000);
  ticksFor(0.1);
  EXPECT_EQ(sim.view.eyeOffset[0], 0);
  EXPECT_EQ(sim.view.eyeOffset[1], 4 * 256) << "the default exterior pose, at once";
  EXPECT_EQ(engine.readStatus().enteredRef[0], 0u);
}

// Weight 0 gives full speed within one tick; the next tick's eye write fails, and afterwards the
// eye and the engine's pose must stay at 0, so the velocity of the failed tick is thrown away.
TEST_F(EngineTest, AFailedEyeWriteDropsTheRigsMotion) {
  CameraSettings direct = defaultCameraSettings();
  direct.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::TranslationWeight] = 0;
  engine.setCameraSettings(direct);
  tick();
  input.next.keyboardMotion = motion::kRight;
  tick();  // full speed at once; the eye moves from the next tick
  sim.failWrites = true;
  tick();
  ASSERT_GT(sim.offsetWrites, 0);
  sim.failWrites = false;
  input.next.keyboardMotion = 0;
  tick();
  tick();
  EXPECT_EQ(sim.view.eyeOffset[0], 0) << "the speed of the failed tick is not carried on";
  EXPECT_EQ(engine.readStatus().pose.offsetX, 0);
}

// Without an aircraft position the static view writes an inactive pose and stays busy. Once an
// aircraft heading east (16384) appears, the origin keeps the latitude, lies west in longitude and
// 8 m above (308), the heading matches, and the pitch looks down; no eye offset or angle is ever
// written.
TEST_F(EngineTest, AStaticViewWaitsForTheAircraftAndIsNeverWrittenIntoTheTower) {
  showMode(3, 0x3000);
  tick();
  EXPECT_EQ(lastPose().flags, kPoseFlagWritten) << "nothing to show yet";
  EXPECT_EQ(engine.readStatus().busy, 1);
  sim.aircraft = {true, true, {46.0, 14.5, 300.0}, 16384.0, 0.0, 0.1};  // heading east
  tick();
  EXPECT_EQ(engine.readStatus().busy, 0);
  const PoseRecord& pose = lastPose();
  EXPECT_EQ(pose.flags, kPoseFlagWritten | kPoseFlagActive);
  EXPECT_NEAR(pose.origin[0], 46.0, 1e-9);
  EXPECT_LT(pose.origin[1], 14.5) << "behind an aircraft heading east is west of it";
  EXPECT_NEAR(pose.origin[2], 308.0, 1e-9);
  EXPECT_NEAR(pose.angles[0], 16384.0, 1e-9);
  EXPECT_GT(pose.angles[1], 0) << "looking down at it";
  EXPECT_EQ(sim.offsetWrites + sim.angleWrites, 0);

  input.next.keyboardMotion = motion::kForward;
  ticksFor(0.5);
  EXPECT_GT(lastPose().position[0], 0) << "moving east, as the camera faces";
  EXPECT_EQ(sim.offsetWrites + sim.angleWrites, 0);
}

// 400 m is 102400 offset units, beyond the 16-bit eye words. The instant jump's zoom write fails;
// the next ticks must take the offset back in full from the engine's own state, not from the
// wrapped word. Re-entering with no aircraft position must leave the camera where it was after the
// 1.2 s wait.
TEST_F(EngineTest, AStaticCameraFarFromItsAnchorKeepsItsPlaceThroughAFailedWrite) {
  showMode(3, 0x3000);
  sim.aircraft = {true, true, {46.0, 14.5, 300.0}, 0.0, 0.0, 0.1};
  tick();
  const double far = 400.0 * 256;  // 400 m east of the anchor: beyond the eye's 16-bit words
  const ViewpointRef ref = {3, 5, 0, 0};
  CameraPose viewpoint = poseAt(far, 0, 0);
  const CameraStatus entered = engine.readStatus();
  viewpoint.anchorLatitudeDeg = entered.pose.anchorLatitudeDeg;
  viewpoint.anchorLongitudeDeg = entered.pose.anchorLongitudeDeg;
  viewpoint.anchorAltitudeMetres = entered.pose.anchorAltitudeMetres;
  engine.requestViewpoint(ref, viewpoint, Curve::Instant, Easing::In, 0, ViewKind::Static);
  sim.failWrites = true;
  const int zoomWrites = sim.zoomWrites;
  tick();
  ASSERT_EQ(sim.zoomWrites, zoomWrites + 1) << "the new zoom's write fails";
  sim.failWrites = false;
  ticksFor(0.05);
  EXPECT_NEAR(engine.readStatus().pose.offsetX, far, 1) << "taken back in full, not from 16 bits";
  ASSERT_EQ(lastPose().flags, kPoseFlagWritten | kPoseFlagActive);
  EXPECT_NEAR(lastPose().position[0], far, 1);

  // Entered afresh with no aircraft position: after the wait the camera stays where it was.
  sim.aircraft.valid = false;
  engine.requestViewKind(3);
  ticksFor(1.2);
  EXPECT_NEAR(engine.readStatus().pose.offsetX, far, 1);
  EXPECT_NEAR(lastPose().position[0], far, 1);
}

// What the user interface sees while a flight settles: read in the middle of the tick, as the
// user interface's thread may.
class StatusWatchingSimulator final : public testing::FakeSimulator {
 public:
  // Reads the engine's published aircraft position while the engine is inside its tick, calling
  // status(), and latches whether it was ever valid.
  SimulatorStatus status() const override {
    if (engine != nullptr) sawValidAircraft = sawValidAircraft || engine->readAircraftPosition().valid;
    return FakeSimulator::status();
  }
  const CameraEngine* engine = nullptr;
  mutable bool sawValidAircraft = false;
};

// With flightUp false for 5 ticks the position must never read valid, even mid-tick; the first
// tick after the flight is up publishes it.
TEST(EngineAircraftTest, TheAircraftIsPublishedOnlyOnceTheFlightIsUp) {
  StatusWatchingSimulator sim;
  FakeInput input;
  CameraEngine engine{sim, input};
  sim.engine = &engine;
  sim.flightUp = false;
  sim.aircraft = {true, true, {46.0, 14.5, 300.0}, 0.0, 0.0, 0.1};
  for (int i = 0; i < 5; ++i) engine.tick(1000 + 100 * i, i == 0, false, kDt);
  EXPECT_FALSE(sim.sawValidAircraft) << "no aircraft position before the flight has settled";
  EXPECT_FALSE(engine.readAircraftPosition().valid);
  sim.flightUp = true;
  engine.tick(2000, false, false, kDt);
  EXPECT_TRUE(engine.readAircraftPosition().valid);
}

// Losing the flight writes one inactive pose, writes no more on the next tick, and reports view
// kind 0.
TEST_F(EngineTest, NoFlightSwitchesThePoseOff) {
  tick();
  ASSERT_EQ(lastPose().flags, kPoseFlagWritten | kPoseFlagActive);
  sim.flightUp = false;
  tick();
  EXPECT_EQ(lastPose().flags, kPoseFlagWritten);
  const std::size_t written = sim.poses.size();
  tick();
  EXPECT_EQ(sim.poses.size(), written) << "switched off once";
  EXPECT_EQ(engine.readStatus().viewKind, 0u);
}

// The final tick clears the window, takes no input and writes an inactive pose; finish() then
// closes the link exactly once and reports view kind 0.
TEST_F(EngineTest, TheFinalTickLetsGo) {
  input.next.keyboardMotion = motion::kForward;
  ticksFor(0.2);
  ASSERT_GT(input.takeCount, 0);
  const int taken = input.takeCount;
  tick(true);
  EXPECT_EQ(input.last.simWindow, 0u);
  EXPECT_EQ(input.takeCount, taken);
  EXPECT_EQ(lastPose().flags, kPoseFlagWritten);
  engine.finish();
  EXPECT_EQ(sim.closeCalls, 1);
  EXPECT_EQ(engine.readStatus().viewKind, 0u);
}

}  // namespace
}  // namespace zelto::camera
