// Airport cameras end to end: the generated small scenery installed beside the stand-in, a
// flight on the ground at Portorož (LJPZ). Zelto reads the scenery into airports.dat; in the
// tower view the static-viewpoint key goes to the nearest airport's tower camera and the
// next-camera key on to its first runway-end camera, placed where the runway's own data put
// its end; rolling down the runway the interior eye feels its centreline lights.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/flat_earth.h"
#include "common/sim_layout.h"
#include "input/commands.h"
#include "input/keys_bind.h"
#include "testbed/core/scene.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "viewpoints/cam_file.h"

namespace zelto::e2e {
namespace {

namespace fs = std::filesystem;

// OurAirports' Portorož (public domain, testdata/ourairports): the reference point at 7 ft, and
// runway 15/33, 3939 ft long, with its two ends and the heading of end 15.
constexpr GeoPosition kReference{45.47201, 13.615951, 7 * 0.3048};
constexpr GeoPosition kEnd15{45.47719955444336, 13.612000465393066, 5 * 0.3048};
constexpr GeoPosition kEnd33{45.46770095825195, 13.619400024414062, 7 * 0.3048};
constexpr double kHeading15 = 151;
constexpr double kRunwayEyeMetres = 5;

constexpr Key kStaticKey{VK_F9, false};
constexpr Key kNextKey{VK_F10, false};

// Standing in the middle of the runway; the tower view from 12 s.
constexpr double kTowerAt = 12;

std::string scenario() {
  const GeoPosition middle{(kEnd15.latitudeDeg + kEnd33.latitudeDeg) / 2, (kEnd15.longitudeDeg + kEnd33.longitudeDeg) / 2,
                           testbed::standInScene().groundElevationMetres + 1.25};
  char text[256];
  std::snprintf(text, sizeof text, "0 flight %.8f %.8f %.2f %.1f\n%.0f view tower\n", middle.latitudeDeg,
                middle.longitudeDeg, middle.altitudeMetres, kHeading15, kTowerAt);
  return text;
}

// The small scenery the win32 tree generates, laid over the stand-in's folder as an installed
// simulator's scenery.cfg and scenery folders.
bool installScenery(const Flight& flight) {
  std::error_code e;
  fs::copy(fs::path(ZELTO_SMALL_SCENERY), flight.install().folder(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, e);
  return !e && fs::is_regular_file(flight.install().folder() / L"scenery.cfg");
}

void bindKeys(const Flight& flight) {
  input::BindingLists bindings = input::BindingLists::defaults();
  ASSERT_TRUE(bindings.addKey(input::kStaticViewpoint, {VK_F9, 0}));
  ASSERT_TRUE(bindings.addKey(input::kNextCamera, {VK_F10, 0}));
  fs::create_directories(flight.dataFolder());
  ASSERT_TRUE(input::saveKeysBind((flight.dataFolder() / L"keys.bind").wstring(), bindings));
}

testbed::Vec3 local(const GeoPosition& p) { return testbed::localFromGeo(testbed::standInScene().runway.threshold, p); }

testbed::Vec3 cameraAt(const testbed::TraceTable& t, std::size_t row) {
  return {t.number(row, "cam_e"), t.number(row, "cam_u"), t.number(row, "cam_n")};
}

double horizontal(testbed::Vec3 a, testbed::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(EndToEndAirports, TheCamerasOfTheAirportTheAircraftStandsOn) {
  Flight flight({true, flightSettings(), scenario()});
  ASSERT_TRUE(installScenery(flight)) << ZELTO_SMALL_SCENERY;
  bindKeys(flight);
  if (HasFatalFailure()) return;
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_LT(flight.settledAt() + 2, kTowerAt) << "Zelto settled too late for the scenario";
  ASSERT_TRUE(flight.waitUntilTraceTime(kTowerAt + 1.5));
  EXPECT_TRUE(fs::is_regular_file(flight.dataFolder() / L"airports.dat")) << "the scenery was not read";

  // The static-viewpoint key in the tower view: the nearest airport's first camera, its tower.
  const Hold toTower = flight.holdKeys({kStaticKey}, 0.1);
  ASSERT_TRUE(flight.waitTraceSeconds(2.5));
  const Hold toRunway = flight.holdKeys({kNextKey}, 0.1);
  ASSERT_TRUE(flight.waitTraceSeconds(2.5));
  const testbed::TraceTable t = flight.trace();

  // The tower camera: 150 ft above the tower's foot at the airport's altitude, looking at the
  // reference point, within the airport.
  const std::size_t tower = t.rowAt(toTower.releasedAt + 2);
  ASSERT_LT(tower, t.rows());
  EXPECT_EQ(sim::kModeTower, t.number(tower, "mode"));
  const testbed::Vec3 towerCamera = cameraAt(t, tower);
  EXPECT_NEAR(local(kReference).y + 45.72, towerCamera.y, 1.0);
  EXPECT_LT(horizontal(towerCamera, local(kReference)), 600);
  const testbed::Vec3 toReference = local(kReference) - towerCamera;
  const double bearing = std::fmod(std::atan2(toReference.x, toReference.z) * 180 / 3.14159265358979323846 + 360, 360);
  EXPECT_NEAR(bearing, t.number(tower, "sight_heading"), 1.0);

  // The runway-end camera: 5 m above end 15, looking down the runway to end 33.
  const std::size_t runway = t.rowAt(toRunway.releasedAt + 2);
  ASSERT_LT(runway, t.rows());
  const testbed::Vec3 runwayCamera = cameraAt(t, runway);
  EXPECT_LT(horizontal(runwayCamera, local(kEnd15)), 5.0);
  EXPECT_NEAR(local(kEnd15).y + kRunwayEyeMetres, runwayCamera.y, 1.5);
  EXPECT_NEAR(kHeading15, t.number(runway, "sight_heading"), 1.0);
  EXPECT_NEAR(0, t.number(runway, "pitch"), 1);  // level, 1/65536 turn
  EXPECT_NEAR(-3, t.number(runway, "sight_pitch"), 0.5);  // the stand-in's view record looks 3 degrees down
}

// Rolling at 10 kt on brick (the smoothest surface; rumble at 100, nothing else shaking) along
// the runway's centreline through its middle, then the same 40 m beside it: the centreline
// lights that the nearby runways bring to the effects knock the interior eye only on the
// centreline.
constexpr double kRollFrom = 12, kBesideAt = 32, kRollEnd = 52;

std::string rollScenario() {
  const double standing = testbed::standInScene().groundElevationMetres + 1.25;
  const double heading = kHeading15 * 3.14159265358979323846 / 180;
  const GeoPosition middle{(kEnd15.latitudeDeg + kEnd33.latitudeDeg) / 2, (kEnd15.longitudeDeg + kEnd33.longitudeDeg) / 2, 0};
  const GeoPosition start = offsetGeoPosition(middle, -90 * std::sin(heading), 0, -90 * std::cos(heading));
  const GeoPosition beside = offsetGeoPosition(start, 40 * std::cos(heading), 0, -40 * std::sin(heading));
  char text[512];
  std::snprintf(text, sizeof text,
                "0 flight %.8f %.8f %.2f %.1f\n0 surface 18\n%.0f speed 10 1\n%.0f flight %.8f %.8f %.2f %.1f\n",
                start.latitudeDeg, start.longitudeDeg, standing, kHeading15, kRollFrom, kBesideAt,
                beside.latitudeDeg, beside.longitudeDeg, standing, kHeading15);
  return text;
}

// How deep the eye dips, in metres, at the one moment of the lights' period where it dips most
// on average. Each frame's height (column eye_m_y, the eye point at full precision) is taken
// less the median of the ten frames before it and filed by its moment within the period (time
// from one light to the next at the roll's speed); the dips at that moment, within a window of
// 0.15 s, are averaged over every period. Light after light the knock falls at the same moment
// and stands out; the rumble's random dips spread over the whole period and average out. A
// threshold on single frames cannot tell them apart: the knock is a few millimetres, the rumble
// at its level 100 reaches two, and a late camera tick on a loaded machine blunts the knock.
double deepestDipInStepWithTheLights(const testbed::TraceTable& t, double from, double to) {
  const double period = 15.24 / (10 * 1852.0 / 3600);
  constexpr std::size_t kBefore = 10;
  constexpr double kWindow = 0.15;
  std::vector<std::pair<double, double>> phaseDips;  // moment within the period, height less the median
  for (std::size_t i = std::max(t.rowAt(from), kBefore); i < t.rows() && t.number(i, "t") <= to; ++i) {
    std::vector<double> before;
    for (std::size_t j = i - kBefore; j < i; ++j) before.push_back(t.number(j, "eye_m_y"));
    std::nth_element(before.begin(), before.begin() + kBefore / 2, before.end());
    phaseDips.push_back({std::fmod(t.number(i, "t"), period), t.number(i, "eye_m_y") - before[kBefore / 2]});
  }
  double deepest = 0;
  for (int step = 0; step < 300; ++step) {
    const double moment = period * step / 300;
    double sum = 0;
    int count = 0;
    for (const auto& [phase, dip] : phaseDips) {
      const double apart = std::fabs(phase - moment);
      if (std::min(apart, period - apart) > kWindow / 2) continue;
      sum += dip;
      ++count;
    }
    if (count > 0) deepest = std::min(deepest, sum / count);
  }
  return -deepest;
}

TEST(EndToEndAirports, TheCentrelineLightsKnockTheEyeOnlyOnTheCentreline) {
  Flight flight({true, flightSettings(), rollScenario()});
  ASSERT_TRUE(installScenery(flight)) << ZELTO_SMALL_SCENERY;
  EffectLevels levels;
  levels[Effect::Inertia] = 50;
  levels[Effect::Stiffness] = 50;
  levels[Effect::GroundRumble] = 100;
  const fs::path presets = flight.dataFolder() / L"camera_presets" / L"socata_tb9";
  fs::create_directories(presets);
  ViewpointFile file;
  file.levelsPresent = true;
  file.levels[0] = levels;
  ASSERT_TRUE(writeCamFile((presets / L"viewpoints.cam").wstring(), file));
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_LT(flight.settledAt() + 2, kRollFrom) << "Zelto settled too late for the scenario";
  ASSERT_TRUE(flight.waitUntilTraceTime(kRollEnd));
  const testbed::TraceTable t = flight.trace();
  // Each window leaves out the start of the roll and the jump beside the runway. On the
  // centreline the eye dips a few millimetres at each light, one light after another (the dip in
  // step with them averages 1.1-1.9 mm on a quiet and a loaded machine alike); beside the runway
  // only the rumble's random dips are left (0.4-0.7 mm), never half as deep.
  const double on = deepestDipInStepWithTheLights(t, kRollFrom + 6, kBesideAt - 1);
  const double beside = deepestDipInStepWithTheLights(t, kBesideAt + 6, kRollEnd - 1);
  std::printf("dips in step with the lights: on the centreline %.2f mm, beside %.2f mm\n", 1000 * on, 1000 * beside);
  EXPECT_GT(on, 0.0008) << "no centreline lights";
  EXPECT_GT(on, 1.5 * beside) << "centreline lights beside the runway";
}

}  // namespace
}  // namespace zelto::e2e
