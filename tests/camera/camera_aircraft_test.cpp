// The camera tick's rules for the loaded aircraft: identified once per flight, its traits read
// from its aircraft.cfg (or the default aircraft's), and another aircraft ends the flight.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/camera/fake_ports.h"
#include "camera/camera_engine.h"
#include "input/commands.h"

namespace zelto::camera {
namespace {

class EngineAircraftTest : public TempFolderTest {
 protected:
  void tick(bool onceASecond = false) {
    engine.tick(now, onceASecond, false, 0.01);
    now += 100;
  }
  AircraftIdentity aircraft(const std::string& name, bool withConfig) {
    AircraftIdentity id;
    id.name = std::wstring(name.begin(), name.end());
    std::filesystem::create_directories(folder_ / name);
    id.cfgPath = (folder_ / name / "aircraft.cfg").wstring();
    if (withConfig) {
      std::ofstream(folder_ / name / "aircraft.cfg")
          << "[piston_engine]\nnumber_of_cylinders = 9\n[GeneralEngineData]\nEngine.0 = 2, -8, 0\nEngine.1 = 2, 8, 0\n";
    }
    return id;
  }

  test::LogCapture log;
  testing::FakeSimulator sim;
  testing::FakeInput input;
  CameraEngine engine{sim, input};
  std::int64_t now = 1000;
};

TEST_F(EngineAircraftTest, FirstIdentificationLogsAndPublishesTheTraits) {
  sim.aircraftIdentity = aircraft("Twin", true);
  tick(true);
  tick();
  tick();
  ASSERT_TRUE(engine.readAircraft());
  EXPECT_EQ(engine.readAircraft()->identity.name, L"Twin");
  EXPECT_EQ(engine.readAircraft()->traits.cylinders, 9u);
  EXPECT_EQ(engine.readAircraft()->traits.engineCount, 2u);
  EXPECT_EQ(log.count("Aircraft Twin (aircraft.cfg read)"), 1);
  EXPECT_EQ(sim.identifyCalls, 1) << "identified once; checked again only once a second";
  tick(true);
  EXPECT_EQ(sim.identifyCalls, 2);
  EXPECT_EQ(sim.forgetFlightCalls, 0);
}

TEST_F(EngineAircraftTest, WithoutAircraftCfgTheIdentityStaysWithTheDefaultTraits) {
  sim.aircraftIdentity = aircraft("Bare", false);
  tick(true);
  ASSERT_TRUE(engine.readAircraft());
  EXPECT_EQ(engine.readAircraft()->identity.name, L"Bare");
  EXPECT_EQ(engine.readAircraft()->traits, defaultTraits());
  EXPECT_EQ(log.count("Aircraft Bare (aircraft.cfg unreadable: a C172's traits)"), 1);
}

TEST_F(EngineAircraftTest, UnknownAircraftIsAskedForAgainOnEveryTick) {
  tick(true);
  tick();
  EXPECT_EQ(sim.identifyCalls, 2);
  EXPECT_FALSE(engine.readAircraft());
  sim.aircraftIdentity = aircraft("Late", true);
  tick();
  EXPECT_TRUE(engine.readAircraft());
}

TEST_F(EngineAircraftTest, AnotherAircraftEndsTheFlightAndTheNextSettleIdentifiesIt) {
  sim.aircraftIdentity = aircraft("First", true);
  tick(true);
  sim.aircraftIdentity = aircraft("Second", false);
  tick();  // not a once-a-second tick: not checked yet
  EXPECT_EQ(engine.readAircraft()->identity.name, L"First");
  tick(true);
  EXPECT_EQ(sim.forgetFlightCalls, 1);
  EXPECT_FALSE(engine.readAircraft()) << "the flight is gone with its aircraft";
  EXPECT_EQ(log.countStartingWith("Aircraft Second"), 0) << "nothing else happens on that tick";
  tick();  // the flight came up again
  EXPECT_EQ(engine.readAircraft()->identity.name, L"Second");
  EXPECT_EQ(log.count("Aircraft Second (aircraft.cfg unreadable: a C172's traits)"), 1);
}

TEST_F(EngineAircraftTest, FlightGoneForgetsTheAircraft) {
  sim.aircraftIdentity = aircraft("Plane", true);
  tick(true);
  ASSERT_TRUE(engine.readAircraft());
  sim.flightUp = false;
  tick();
  EXPECT_FALSE(engine.readAircraft());
  sim.flightUp = true;
  tick();
  EXPECT_EQ(log.count("Aircraft Plane (aircraft.cfg read)"), 2) << "each flight identifies afresh";
}

}  // namespace
}  // namespace zelto::camera

namespace zelto::camera {
namespace {

// The camera thread copies the settings every tick: a change takes effect at once.
TEST_F(EngineAircraftTest, SettingsChangedBetweenTicksApplyOnTheNextTick) {
  CameraSettings direct = defaultCameraSettings();
  direct.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::TranslationWeight] = 0;
  engine.setCameraSettings(direct);
  tick(true);
  input.next.keyboardMotion = input::motion::kRight;
  // The rig's own pose, finer than the simulator's 16-bit eye.
  const auto stepOf = [&] {
    const double before = engine.readStatus().pose.offsetX;
    tick();
    return engine.readStatus().pose.offsetX - before;
  };
  for (int i = 0; i < 50; ++i) stepOf();  // up to speed
  const double slow = stepOf();
  direct.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::TranslationSpeed] = 5.0;
  engine.setCameraSettings(direct);
  // The tick after the change sets the new speed (the rig moves by the speed it had, then takes
  // the new one): the step after it is already the faster one.
  stepOf();
  const double firstFast = stepOf();
  for (int i = 0; i < 50; ++i) stepOf();
  const double fast = stepOf();
  EXPECT_NEAR(slow, 0.95 * 256 * 0.01, 0.1);
  EXPECT_GT(firstFast, slow * 1.5);
  EXPECT_NEAR(fast, 5.0 * 256 * 0.01, 0.1);
}

}  // namespace
}  // namespace zelto::camera
