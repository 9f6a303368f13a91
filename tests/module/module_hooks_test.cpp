// ZeltoFS9.dll inside the stand-in's libraries, in this process: the code checks, the patches
// and their undo, and what each hook makes of a pose written into the block.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <float.h>

#include <gtest/gtest.h>

#include "common/pose_math.h"
#include "common/sim_fixed_point.h"
#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "common/view_matrix.h"
#include "tests/module/in_process_simulator_win32.h"
#include "tests/module/module_test_support_win32.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/site_faults.h"
#include "testbed/libs/window/window_library.h"

namespace zelto::module::test {
namespace {

namespace view = sim::view;

using testbed::loadField;
using testbed::storeField;

// Every site the module patches: library, offset.
struct Site {
  const wchar_t* library;
  std::uint32_t offset;
  std::uint32_t length;
};
const Site kSites[] = {
    {sim::kG3dDll, 97241, 15},    {sim::kWindowDll, 9390, 10},  {sim::kWindowDll, 9868, 5},
    {sim::kWindowDll, 15005, 5},  {sim::kWindowDll, 12012, 5},  {sim::kWindowDll, 36702, 5},
    {sim::kWindowDll, 36708, 5},  {sim::kWindowDll, 36714, 5},  {sim::kWindowDll, 38255, 5},
    {sim::kWindowDll, 38278, 5},  {sim::kWindowDll, 38301, 5},
};

std::vector<std::uint8_t> siteBytes(const InProcessSimulator& sim) {
  std::vector<std::uint8_t> bytes;
  for (const Site& s : kSites) {
    const std::uint8_t* at = sim.at(s.library, s.offset);
    bytes.insert(bytes.end(), at, at + s.length);
  }
  return bytes;
}

class ModuleHooks : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.ok());
    updatePosition = sim.stage<void (*)(std::uint8_t*, const std::uint8_t*)>(sim::kWindowDll,
                                                                             "FrameUpdatePosition");
    refreshZoom = sim.stage<void (*)(std::uint8_t*)>(sim::kWindowDll, "FrameRefreshZoom");
    windowZoom = sim.stage<float (*)(const std::uint8_t*)>(sim::kWindowDll, "FrameReadZoom");
    rendererZoom = sim.stage<double (*)(const std::uint8_t*)>(sim::kG3dDll, "FrameReadZoom");
    computeEye = sim.stage<void (*)(std::uint8_t*, std::uint8_t*)>(sim::kWindowDll, "FrameComputeEye");
    exteriorCamera = sim.stage<void (*)(const std::uint8_t*, const std::uint8_t*,
                                        testbed::CameraPlacement*)>(sim::kWindowDll,
                                                                    "FrameExteriorCamera");
    viewName = sim.stage<const char* (*)(std::uint32_t, std::uint32_t)>(sim::kWindowDll,
                                                                        "FrameViewName");
    ASSERT_NE(nullptr, updatePosition);
    ASSERT_NE(nullptr, exteriorCamera);
  }

  void startModule() {
    ASSERT_TRUE(sim.startModule());
    ASSERT_EQ(1u, sim.block().moduleStatus);
  }

  // One frame's position update with the aircraft somewhere over the runway.
  void frameUpdatePosition() {
    alignas(8) std::uint8_t record[testbed::kPositionRecordSize] = {};
    static std::uint32_t angles[3] = {0x01000000, 0x02000000, 0x30000000};  // pitch, bank, heading
    storeField<std::int64_t>(record, 0, latitudeToSim(45.475));
    storeField<std::int64_t>(record, 8, longitudeToSim(13.613));
    storeField<std::int64_t>(record, 16, altitudeToSim(300.0));
    storeField<std::uint32_t>(record, 24, std::uint32_t(reinterpret_cast<std::uintptr_t>(angles)));
    updatePosition(sim.view(), record);
  }

  void setMode(std::uint32_t mode) { storeField<std::uint32_t>(sim.view(), view::kMode, mode); }

  // A pose at `ageSeconds`, no motion, no shake.
  PoseRecord pose(double ageSeconds, std::uint16_t flags) {
    PoseRecord p{};
    p.timestamp = counterSecondsAgo(ageSeconds);
    p.flags = flags;
    p.zoom = 64;
    p.simZoom = 64;
    return p;
  }

  InProcessSimulator sim;
  void (*updatePosition)(std::uint8_t*, const std::uint8_t*) = nullptr;
  void (*refreshZoom)(std::uint8_t*) = nullptr;
  float (*windowZoom)(const std::uint8_t*) = nullptr;
  double (*rendererZoom)(const std::uint8_t*) = nullptr;
  void (*computeEye)(std::uint8_t*, std::uint8_t*) = nullptr;
  void (*exteriorCamera)(const std::uint8_t*, const std::uint8_t*, testbed::CameraPlacement*) = nullptr;
  const char* (*viewName)(std::uint32_t, std::uint32_t) = nullptr;
};

TEST_F(ModuleHooks, PatchesEverySiteAndUndoesThemExactly) {
  const std::vector<std::uint8_t> before = siteBytes(sim);
  startModule();
  for (const Site& s : kSites) {
    const std::uint8_t* at = sim.at(s.library, s.offset);
    EXPECT_EQ(0xE8, at[0]) << s.offset;
    for (std::uint32_t i = 5; i < s.length; ++i) EXPECT_EQ(0x90, at[i]) << s.offset;
  }
  sim.stopModule();
  EXPECT_EQ(0u, sim.block().moduleStatus);
  EXPECT_EQ(before, siteBytes(sim));
  // A second start installs them again.
  startModule();
  EXPECT_EQ(0xE8, *sim.at(sim::kWindowDll, 12012));
}

TEST_F(ModuleHooks, AnUnloadWithoutDeinitUndoesThePatches) {
  const std::vector<std::uint8_t> before = siteBytes(sim);
  startModule();
  EXPECT_NE(before, siteBytes(sim));
  sim.unloadModule();
  EXPECT_EQ(before, siteBytes(sim));
}

TEST_F(ModuleHooks, OneChangedByteRefusesEveryPatch) {
  std::uint8_t* byte = sim.at(sim::kWindowDll, 9873);
  DWORD protection = 0;
  ASSERT_TRUE(VirtualProtect(byte, 1, PAGE_EXECUTE_READWRITE, &protection));
  const std::uint8_t original = *byte;
  *byte = std::uint8_t(original ^ 0xFF);
  const std::vector<std::uint8_t> before = siteBytes(sim);
  ASSERT_TRUE(sim.startModule());
  EXPECT_EQ(2u, sim.block().moduleStatus);
  EXPECT_EQ(before, siteBytes(sim));
  *byte = original;
}

TEST_F(ModuleHooks, CockpitEyeAndOrientationFollowAFreshPoseOnly) {
  startModule();
  setMode(sim::kModeCockpit);
  frameUpdatePosition();
  const std::int16_t offset[3] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) storeField<std::int16_t>(sim.view(), view::kEyeOffset + 2 * i, offset[i]);
  const std::int16_t base[3] = {loadField<std::int16_t>(sim.view(), view::kBaseEyeOffsets + 12),
                                loadField<std::int16_t>(sim.view(), view::kBaseEyeOffsets + 14),
                                loadField<std::int16_t>(sim.view(), view::kBaseEyeOffsets + 16)};
  alignas(8) std::uint8_t eye[testbed::kEyeRecordSize] = {};

  // A stale pose: the simulator's own eye point and matrix.
  PoseRecord p = pose(0.3, 3);
  p.position[0] = 10.5;
  p.position[1] = 20;
  p.position[2] = 30;
  p.angles[0] = 40;  // the stored angles are 0: within 1 + 0 would fail, so stay stale
  publishPose(sim.block(), p);
  computeEye(sim.view(), eye);
  const ViewMatrix ownMatrix = loadField<ViewMatrix>(sim.view(), view::kMatrix);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ((offset[i] + base[i]) / 256.0, loadField<double>(eye, 8 + 8 * i));
  }

  // Fresh: the pose's eye point, and its angles on the view record.
  p = pose(0.0, 3);
  p.position[0] = 10.5;
  p.position[1] = 20;
  p.position[2] = 30.75;
  p.angles[0] = 0.5;
  p.angles[1] = -0.5;
  p.angles[2] = 0.25;
  publishPose(sim.block(), p);
  computeEye(sim.view(), eye);
  EXPECT_NEAR((10.5 + base[0]) / 256.0, loadField<double>(eye, 8), 1e-9);
  EXPECT_NEAR((20.0 + base[1]) / 256.0, loadField<double>(eye, 16), 1e-9);
  EXPECT_NEAR((30.75 + base[2]) / 256.0, loadField<double>(eye, 24), 1e-9);
  // View record 0 looks 3 degrees down, banked 2 degrees; the pose's angles turn it further.
  constexpr double kDeg = 3.14159265358979323846 / 180;
  const ViewMatrix expected = viewMatrixFromRecord(3 * kDeg, 2 * kDeg, 0, -0.5, 0.25, 0.5, true);
  const ViewMatrix written = loadField<ViewMatrix>(sim.view(), view::kMatrix);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected.m[r][c], written.m[r][c], 1e-5);
  }
  EXPECT_NE(0, std::memcmp(&ownMatrix, &written, sizeof(written)));

  // The user moved the eye by 3 units: the pose no longer applies to the eye point.
  storeField<std::int16_t>(sim.view(), view::kEyeOffset, std::int16_t(13));
  p.position[2] = 30;
  publishPose(sim.block(), p);
  computeEye(sim.view(), eye);
  EXPECT_DOUBLE_EQ((13 + base[0]) / 256.0, loadField<double>(eye, 8));
}

TEST_F(ModuleHooks, SpotCameraIsPlacedFromOutsideOnlyWithAFreshPose) {
  startModule();
  setMode(sim::kModeSpot);
  frameUpdatePosition();
  refreshZoom(sim.view());
  alignas(8) std::uint8_t eye[testbed::kEyeRecordSize] = {};
  testbed::CameraPlacement usual, stale, fresh;
  computeEye(sim.view(), eye);
  exteriorCamera(sim.view(), eye, &usual);
  publishPose(sim.block(), pose(0.3, 1));
  exteriorCamera(sim.view(), eye, &stale);
  publishPose(sim.block(), pose(0.0, 1));
  exteriorCamera(sim.view(), eye, &fresh);
  auto distance = [](const testbed::Vec3& a, const testbed::Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  };
  EXPECT_NEAR(0.0, distance(usual.position, stale.position), 1e-9);
  EXPECT_NEAR(30.0, distance(usual.position, fresh.position), 0.01);  // no pull-back
}

TEST_F(ModuleHooks, TowerStandsWhereAnActivePoseSays) {
  startModule();
  setMode(sim::kModeTower);
  frameUpdatePosition();
  const std::int64_t towerLatitude = loadField<std::int64_t>(sim.view(), view::kPosition);
  PoseRecord p = pose(0.0, 1);  // bit 1 clear: the simulator's tower stays
  p.origin[0] = 45.47;
  p.origin[1] = 13.62;
  p.origin[2] = 20;
  p.position[0] = 256 * 10.0;
  p.position[1] = 256 * 5.0;
  p.position[2] = 256 * 20.0;
  p.angles[0] = 1000;
  p.angles[1] = -300;
  publishPose(sim.block(), p);
  frameUpdatePosition();
  EXPECT_EQ(towerLatitude, loadField<std::int64_t>(sim.view(), view::kPosition));

  p.flags = 3;
  publishPose(sim.block(), p);
  frameUpdatePosition();
  // 20 m north and 10 m east of the origin, by the flat-earth metres per degree.
  const double latitude = 45.47 + 20 / 111130.55555555556;
  const double longitude = 13.62 + 10 / (111319.44444444444 * std::cos(45.47 * 3.14159265358979323846 / 180));
  EXPECT_NEAR(latitude, latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition)), 1e-9);
  EXPECT_NEAR(longitude, longitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition + 8)), 1e-9);
  EXPECT_NEAR(25.0, altitudeMetresFromSim(loadField<std::int64_t>(sim.view(), view::kPosition + 16)), 1e-6);
  EXPECT_EQ(angleUnitsToSim(-300), loadField<std::uint32_t>(sim.view(), view::kPitchAngle));
  EXPECT_EQ(angleUnitsToSim(1000), loadField<std::uint32_t>(sim.view(), view::kHeadingAngle));
}

// A program held up for a moment writes its next pose late: the tower keeps the program's camera
// through it rather than flashing the simulator's tower up, and gives the view back once the
// program has stopped writing.
TEST_F(ModuleHooks, TheTowerHoldsALatePoseAndGivesTheViewBackToAStoppedProgram) {
  startModule();
  setMode(sim::kModeTower);
  frameUpdatePosition();
  const double towerLatitude = latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition));
  Sleep(2300);  // every pose below is stamped after the tower showed: only its age counts
  auto publishAged = [&](double ageSeconds) {
    PoseRecord p = pose(ageSeconds, 3);
    p.origin[0] = 45.48;
    p.origin[1] = 13.61;
    p.origin[2] = 310;
    p.velocity[2] = 256 * 50.0;  // gliding north: extrapolated by at most 0.1 s
    publishPose(sim.block(), p);
  };
  const double programsLatitude = 45.48 + 50 * 0.1 / 111130.55555555556;
  auto latitudeShown = [&] { return latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition)); };
  for (double age : {0.1, 0.3, 0.9, 1.9}) {
    publishAged(age);
    frameUpdatePosition();
    EXPECT_NEAR(programsLatitude, latitudeShown(), 1e-8) << "a pose " << age << " s old";
  }
  // Over two seconds old: kept for the first frames, as after a stall of the whole machine; then,
  // with no newer pose, the program counts as stopped.
  publishAged(2.25);
  for (int frame = 1; frame < 40; ++frame) {
    frameUpdatePosition();
    EXPECT_NEAR(frame < 30 ? programsLatitude : towerLatitude, latitudeShown(), 1e-8) << "frame " << frame;
  }
}

// As under a renderer that set the FPU to 24-bit precision: the tower still stands to the
// millimetre, and the thread's precision is as it was after the hook.
TEST_F(ModuleHooks, TowerPositionKeepsFullPrecisionUnderA24BitFpu) {
  startModule();
  setMode(sim::kModeTower);
  frameUpdatePosition();  // the tower shows before the program writes a pose for it
  PoseRecord p = pose(0.0, 3);
  p.origin[0] = 45.4712345;
  p.origin[1] = 13.6187654;
  p.position[0] = 256 * 10.3;
  p.position[1] = 256 * 5.7;
  publishPose(sim.block(), p);
  // 10.3 m east of the origin, on its latitude.
  const GeoPosition world{45.4712345,
                          13.6187654 + 10.3 / (111319.44444444444 * std::cos(45.4712345 * 3.14159265358979323846 / 180)),
                          5.7};
  const unsigned saved = _controlfp(0, 0);
  _controlfp(_PC_24, _MCW_PC);
  frameUpdatePosition();
  const unsigned after = _controlfp(0, 0);
  _controlfp(saved, _MCW_PC);
  EXPECT_EQ(static_cast<unsigned>(_PC_24), after & _MCW_PC) << "the simulator's setting is put back";
  EXPECT_NEAR(world.latitudeDeg, latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition)), 1e-8);
  EXPECT_NEAR(world.longitudeDeg, longitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition + 8)),
              1e-8);
}

// The tower camera is not the aircraft: in the tower the sample stays on the aircraft's own
// position record, whatever the eye stage finds in the view's position.
TEST_F(ModuleHooks, InTheTowerTheAircraftSampleStaysOnTheAircraft) {
  startModule();
  setMode(sim::kModeTower);
  alignas(8) std::uint8_t eye[testbed::kEyeRecordSize] = {};
  for (int frame = 0; frame < 2; ++frame) {
    frameUpdatePosition();
    ASSERT_GT(std::fabs(latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition)) - 45.475),
              1e-3) << "the view stands at the tower";
    computeEye(sim.view(), eye);
    EXPECT_NEAR(45.475, sim.block().latitude, 1e-9);
    EXPECT_NEAR(13.613, sim.block().longitude, 1e-9);
    EXPECT_NEAR(300.0, sim.block().altitude, 1e-6);
  }
}

// The view switches from the cockpit to the tower with the cockpit's pose still fresh: its eye
// offset is no place in the world (it would put the tower near 0 N 0 E). The tower takes only a
// pose written after it showed.
TEST_F(ModuleHooks, TheTowerTakesOnlyAPoseWrittenForIt) {
  startModule();
  setMode(sim::kModeCockpit);
  frameUpdatePosition();
  PoseRecord cockpit = pose(0.0, 3);
  cockpit.position[2] = 256 * 0.5;
  publishPose(sim.block(), cockpit);
  Sleep(2);
  setMode(sim::kModeTower);
  frameUpdatePosition();
  const double towerLatitude = latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition));
  EXPECT_GT(towerLatitude, 45.0) << "the simulator's own tower stays";

  PoseRecord tower = pose(0.0, 3);
  tower.origin[0] = 45.48;
  tower.origin[1] = 13.61;
  tower.origin[2] = 310;
  publishPose(sim.block(), tower);
  frameUpdatePosition();
  EXPECT_NEAR(45.48, latitudeDegFromSim(loadField<std::int64_t>(sim.view(), view::kPosition)), 1e-8);
}

// The simulator's own position routine runs at the precision the simulator set (24 bits under
// its renderer); only the module's own maths runs at 53.
TEST_F(ModuleHooks, ThePositionRoutineRunsAtTheSimulatorsPrecision) {
  setMode(sim::kModeTower);  // the routine computes the tower's place and attitude
  const unsigned saved = _controlfp(0, 0);
  auto routineResult = [&](unsigned precision) {
    _controlfp(precision, _MCW_PC);
    frameUpdatePosition();
    _controlfp(saved, _MCW_PC);
    std::vector<std::uint8_t> bytes(sim.view() + view::kPosition, sim.view() + view::kPosition + 24);
    bytes.insert(bytes.end(), sim.view() + view::kPitchAngle, sim.view() + view::kHeadingAngle + 4);
    return bytes;
  };
  const std::vector<std::uint8_t> single = routineResult(_PC_24);
  ASSERT_NE(single, routineResult(_PC_53)) << "the routine's result shows its precision";
  startModule();
  EXPECT_EQ(single, routineResult(_PC_24));
}

TEST_F(ModuleHooks, ZoomIsSubstitutedWithinItsRules) {
  startModule();
  setMode(sim::kModeCockpit);
  refreshZoom(sim.view());
  ASSERT_EQ(64, loadField<std::uint16_t>(sim.view(), view::kRawZoom));
  EXPECT_DOUBLE_EQ(64.0, rendererZoom(sim.view()));  // no pose yet
  PoseRecord p = pose(0.0, 3);
  p.zoom = 65;
  publishPose(sim.block(), p);
  EXPECT_DOUBLE_EQ(65.0, rendererZoom(sim.view()));
  EXPECT_FLOAT_EQ(65.0f * 0.0625f, windowZoom(sim.view()));
  p.zoom = 70;  // |c - r| > 2.5
  publishPose(sim.block(), p);
  EXPECT_DOUBLE_EQ(64.0, rendererZoom(sim.view()));
  EXPECT_FLOAT_EQ(4.0f, windowZoom(sim.view()));
  p = pose(0.3, 3);
  p.zoom = 65;
  publishPose(sim.block(), p);
  EXPECT_DOUBLE_EQ(64.0, rendererZoom(sim.view()));
}

TEST_F(ModuleHooks, ViewNamesAreZeltosWhileThePoseIsFresh) {
  startModule();
  publishPose(sim.block(), pose(0.0, 3));
  EXPECT_STREQ("Interior (Zelto)", viewName(0, 2));
  EXPECT_STREQ("Static (Zelto)", viewName(1, 3));
  EXPECT_STREQ("Exterior (Zelto)", viewName(1, 4));
  EXPECT_STREQ("Top-Down", viewName(0, 5));
  publishPose(sim.block(), pose(0.3, 3));
  EXPECT_STREQ("Virtual Cockpit", viewName(0, 2));
  EXPECT_STREQ("Tower", viewName(0, 3));
  EXPECT_STREQ("Spot Plane", viewName(1, 4));
}

TEST_F(ModuleHooks, VariableRingFillsWithTheResolvedVariables) {
  auto declareUnknown = sim.stage<void (*)(const char*)>(sim::kSim1Dll, "DeclareUnknownVariable");
  ASSERT_NE(nullptr, declareUnknown);
  declareUnknown("SURFACE CONDITION");
  startModule();
  for (int i = 0; i < 4; ++i) {
    frameUpdatePosition();
    Sleep(8);
  }
  const ViewBlock& block = sim.block();
  EXPECT_GE(block.sampleCount, 2u);
  const std::uint64_t all = (std::uint64_t(1) << kVariableCount) - 1;
  EXPECT_EQ(all & ~(std::uint64_t(1) << kVarSurfaceCondition), block.availableMask);
  const VariableSample& last = block.samples[(block.sampleCount - 1) % kRingSlots];
  EXPECT_EQ(2 * (block.sampleCount - 1) + 2, last.sequence);
  EXPECT_EQ(0.0, last.values[kVarSurfaceCondition]);
  EXPECT_EQ(1.0, last.values[kVarNumberOfEngines]);
  // The aircraft sample from the position record.
  EXPECT_NEAR(45.475, block.latitude, 1e-9);
  EXPECT_NEAR(13.613, block.longitude, 1e-9);
  EXPECT_NEAR(300.0, block.altitude, 1e-6);
  EXPECT_EQ(0u, block.aircraftSequence % 2);
}

// Hooks that break what the simulator's code after each site relies on.
extern "C" {
std::uintptr_t badExteriorTarget = 0;
__attribute__((naked)) void badZoomA() {  // ECX lost, the caller's x87 value dropped
  __asm__(
      "fstp %st(0)\n\t"
      "movzwl 688(%ecx), %eax\n\t"
      "xor %ecx, %ecx\n\t"
      "push %eax\n\t"
      "fildl (%esp)\n\t"
      "pop %eax\n\t"
      "ret\n\t");
}
__attribute__((naked)) void badZoomB() {  // EDX not ECX, the control word at 53 bits
  __asm__(
      "fildl 4(%esp)\n\t"
      "push $0x3D800000\n\t"
      "fmuls (%esp)\n\t"
      "movl $0x027F, (%esp)\n\t"
      "fldcw (%esp)\n\t"
      "pop %edx\n\t"
      "ret\n\t");
}
__attribute__((naked)) void badEye() {  // ESI lost
  __asm__("xor %esi, %esi\n\tret\n\t");
}
__attribute__((naked)) void badPosition() {  // the control word at 53 bits
  __asm__("push $0x027F\n\tfldcw (%esp)\n\tpop %eax\n\tret\n\t");
}
__attribute__((naked)) void badExterior() {  // ECX and EDX lost on the way to the routine
  __asm__("xor %ecx, %ecx\n\txor %edx, %edx\n\tjmp *_badExteriorTarget\n\t");
}
}

// A call to `target` over `length` bytes at `at`, undone when the patch goes.
class CallPatch {
 public:
  CallPatch(std::uint8_t* at, std::uint32_t length, void (*target)()) : at_(at), saved_(at, at + length) {
    DWORD protection = 0;
    VirtualProtect(at_, length, PAGE_EXECUTE_READWRITE, &protection);
    at_[0] = 0xE8;
    const std::int32_t displacement =
        std::int32_t(reinterpret_cast<std::uintptr_t>(target) - reinterpret_cast<std::uintptr_t>(at) - 5);
    std::memcpy(at_ + 1, &displacement, 4);
    std::memset(at_ + 5, 0x90, length - 5);
  }
  ~CallPatch() { std::memcpy(at_, saved_.data(), saved_.size()); }

 private:
  std::uint8_t* at_;
  std::vector<std::uint8_t> saved_;
};

class SiteContracts : public ModuleHooks {
 protected:
  // One frame through every stage (the exterior one in the spot mode); the faults it found.
  std::uint32_t frameFaults(std::uint32_t mode) {
    auto takeWindow = sim.stage<std::uint32_t (*)()>(sim::kWindowDll, "TakeSiteFaults");
    auto takeG3d = sim.stage<std::uint32_t (*)()>(sim::kG3dDll, "TakeSiteFaults");
    if (takeWindow == nullptr || takeG3d == nullptr) return ~0u;
    takeWindow();
    takeG3d();
    const unsigned control = _controlfp(0, 0);
    setMode(mode);
    frameUpdatePosition();
    refreshZoom(sim.view());
    volatile double renderer = rendererZoom(sim.view());
    volatile float window = windowZoom(sim.view());
    (void)renderer;
    (void)window;
    alignas(8) std::uint8_t eye[testbed::kEyeRecordSize] = {};
    computeEye(sim.view(), eye);
    testbed::CameraPlacement camera;
    exteriorCamera(sim.view(), eye, &camera);
    _controlfp(control, _MCW_PC);
    return takeWindow() | takeG3d();
  }
};

TEST_F(SiteContracts, TheModulesHooksKeepWhatTheSimulatorsCodeRelies) {
  startModule();
  for (std::uint16_t flags : {1, 3}) {
    for (double age : {0.0, 0.3}) {
      publishPose(sim.block(), pose(age, flags));
      for (std::uint32_t mode : {sim::kModeCockpit, sim::kModeTower, sim::kModeSpot}) {
        EXPECT_EQ("", testbed::describeSiteFaults(frameFaults(mode)))
            << "mode " << mode << " age " << age << " flags " << flags;
      }
    }
  }
}

TEST_F(SiteContracts, TheStandInCatchesHooksThatBreakIt) {
  badExteriorTarget = reinterpret_cast<std::uintptr_t>(sim.at(sim::kWindowDll, 14720));
  CallPatch a(sim.at(sim::kG3dDll, 97241), 15, &badZoomA);
  CallPatch b(sim.at(sim::kWindowDll, 9390), 10, &badZoomB);
  CallPatch eye(sim.at(sim::kWindowDll, 9868), 5, &badEye);
  CallPatch exterior(sim.at(sim::kWindowDll, 15005), 5, &badExterior);
  CallPatch position(sim.at(sim::kWindowDll, 12012), 5, &badPosition);
  const std::uint32_t expected =
      testbed::siteFaultWord(SITE_ZOOM_A, FAULT_ECX | FAULT_X87_STACK) |
      testbed::siteFaultWord(SITE_ZOOM_B, FAULT_EDX | FAULT_CONTROL_WORD) |
      testbed::siteFaultWord(SITE_EYE, FAULT_CALLEE_SAVED) |
      testbed::siteFaultWord(SITE_EXTERIOR, FAULT_ECX | FAULT_EDX) |
      testbed::siteFaultWord(SITE_POSITION, FAULT_CONTROL_WORD);
  EXPECT_EQ(testbed::describeSiteFaults(expected),
            testbed::describeSiteFaults(frameFaults(sim::kModeSpot)));
}

// A window of this thread to send menu messages to, and the stand-in's View menu.
struct MenuFixture {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  HMODULE language =
      LoadLibraryExW((binFolder() + L"language.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMENU bar = LoadMenuW(language, MAKEINTRESOURCEW(sim::kViewMenuResource));
  ~MenuFixture() {
    if (bar != nullptr) DestroyMenu(bar);
    if (language != nullptr) FreeLibrary(language);
    if (window != nullptr) DestroyWindow(window);
  }
  void popUp(HMENU menu) const { SendMessageW(window, WM_INITMENUPOPUP, WPARAM(menu), 0); }
  static std::wstring text(HMENU menu, UINT id) {
    wchar_t buffer[128] = {};
    GetMenuStringW(menu, id, buffer, 128, MF_BYCOMMAND);
    return buffer;
  }
};

void expectTheSimulatorsOwnNames(HMENU views) {
  EXPECT_EQ(L"Virtual Cockpit", MenuFixture::text(views, sim::kMenuItemInterior));
  EXPECT_EQ(L"Spot Plane", MenuFixture::text(views, sim::kMenuItemExterior));
  EXPECT_EQ(L"Tower", MenuFixture::text(views, sim::kMenuItemStatic));
}

TEST_F(ModuleHooks, ViewMenuIsRelabelledWhileThePoseIsFresh) {
  startModule();
  MenuFixture menu;
  ASSERT_NE(nullptr, menu.window);
  ASSERT_NE(nullptr, menu.bar);
  HMENU views = GetSubMenu(menu.bar, 0);
  publishPose(sim.block(), pose(0.0, 3));
  menu.popUp(views);
  EXPECT_EQ(L"Interior (Zelto)", MenuFixture::text(views, sim::kMenuItemInterior));
  EXPECT_EQ(L"Exterior (Zelto)", MenuFixture::text(views, sim::kMenuItemExterior));
  EXPECT_EQ(L"Static (Zelto)", MenuFixture::text(views, sim::kMenuItemStatic));
  EXPECT_EQ(L"Next View", MenuFixture::text(views, 0x105));
  publishPose(sim.block(), pose(0.3, 3));
  menu.popUp(views);
  expectTheSimulatorsOwnNames(views);
}

TEST_F(ModuleHooks, StoppingTheModuleGivesTheMenuItsOwnNamesBack) {
  startModule();
  MenuFixture menu;
  HMENU views = GetSubMenu(menu.bar, 0);
  publishPose(sim.block(), pose(0.0, 3));
  menu.popUp(views);
  ASSERT_EQ(L"Interior (Zelto)", MenuFixture::text(views, sim::kMenuItemInterior));
  sim.stopModule();
  expectTheSimulatorsOwnNames(views);
}

TEST_F(ModuleHooks, PicksOfTheRelabelledEntriesAreRecorded) {
  startModule();
  MenuFixture menu;
  HMENU views = GetSubMenu(menu.bar, 0);
  menu.popUp(views);  // the identifiers are learnt as the menu opens
  ViewBlock& block = sim.block();
  const std::uint32_t start = block.menuViewCommand;
  SendMessageW(menu.window, WM_COMMAND, sim::kMenuItemInterior, 0);
  const std::uint32_t first = block.menuViewCommand;
  SendMessageW(menu.window, WM_COMMAND, sim::kMenuItemInterior, 0);
  const std::uint32_t second = block.menuViewCommand;
  EXPECT_EQ(2u, first & 0xFF);
  EXPECT_EQ(2u, second & 0xFF);
  EXPECT_EQ((start >> 8) + 1, first >> 8);
  EXPECT_EQ((first >> 8) + 1, second >> 8);

  // Retrieved from the queue: only when removed, only from a menu.
  MSG msg;
  PostMessageW(menu.window, WM_COMMAND, sim::kMenuItemExterior, 0);
  PeekMessageW(&msg, menu.window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
  EXPECT_EQ(second, block.menuViewCommand);
  PeekMessageW(&msg, menu.window, WM_COMMAND, WM_COMMAND, PM_REMOVE);
  EXPECT_EQ(4u, block.menuViewCommand & 0xFF);
  EXPECT_EQ((second >> 8) + 1, block.menuViewCommand >> 8);
  const std::uint32_t third = block.menuViewCommand;
  SendMessageW(menu.window, WM_COMMAND, MAKEWPARAM(sim::kMenuItemStatic, 1), 0);  // accelerator
  SendMessageW(menu.window, WM_COMMAND, 0x105, 0);                               // not a row
  EXPECT_EQ(third, block.menuViewCommand);
}

TEST_F(ModuleHooks, AFifthIdentifierOfOneRowIsNotRecorded) {
  startModule();
  MenuFixture menu;
  HMENU own = CreatePopupMenu();
  for (UINT id = 201; id <= 205; ++id) AppendMenuW(own, MF_STRING, id, L"Virtual Cockpit");
  menu.popUp(own);
  const std::uint32_t before = sim.block().menuViewCommand;
  SendMessageW(menu.window, WM_COMMAND, 205, 0);
  EXPECT_EQ(before, sim.block().menuViewCommand);
  SendMessageW(menu.window, WM_COMMAND, 204, 0);
  EXPECT_EQ(2u, sim.block().menuViewCommand & 0xFF);
  EXPECT_NE(before, sim.block().menuViewCommand);
  DestroyMenu(own);
}

}  // namespace
}  // namespace zelto::module::test
