// The simulator link driven through the stand-in's scenarios under Wine: the focus rules with
// another program's window in front and with the stand-in's menu open, slew from the module's
// variable ring, the flight settling with and without the module, and the stand-in quitting.
// The link is ticked every 10 ms with a fixed dt of 10 ms; waits for the scenario are bounded.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/performance_counter_win32.h"
#include "simlink/simulator_link.h"
#include "simlink/simulator_system_win32.h"
#include "tests/support/log_capture.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto {
namespace {

constexpr double kTickSeconds = 0.01;

// The camera thread's use of the link, one tick at a time.
class LinkDriver {
 public:
  LinkDriver() : link_(system_, secondsPerCounterTick()) {}

  SimulatorLink& link() { return link_; }
  const FlightUpdate& flight() const { return flight_; }

  // `withFlight` false: attach only, so that no settling is counted before the test looks.
  bool tick(bool withFlight = true) {
    Sleep(10);
    attached_ = link_.ensureAttached(true);
    if (!attached_ || !withFlight) return attached_;
    link_.readVariableSamples(cursor_, nullptr);
    SimulatorViewState view;
    const std::uint32_t viewMode = link_.readViewState(view) ? view.viewMode : 0;
    flight_ = link_.updateFlight(counterNow(), kTickSeconds, viewMode);
    return true;
  }

  // Ticks until `done` holds, at most `seconds` of ticks.
  template <typename Done>
  bool tickUntil(double seconds, Done done, bool withFlight = true) {
    for (int i = 0; i < seconds / kTickSeconds; ++i) {
      tick(withFlight);
      if (done()) return true;
    }
    return false;
  }

  bool attachedToModule(double seconds) {
    return tickUntil(seconds, [&] { return attached_ && link_.linkState() == LinkState::Ready; }, false);
  }

 private:
  Win32SimulatorSystem system_;
  SimulatorLink link_;
  FlightUpdate flight_;
  std::uint32_t cursor_ = 0;
  bool attached_ = false;
};

// Ticks until the flight is up; the number of ticks in a row that ended with it up, each with an
// aircraft position of the kind `fromSample` (a tick without one starts the count again).
int ticksToSettle(LinkDriver& driver, bool fromSample, double seconds) {
  int ticks = 0;
  driver.tickUntil(seconds, [&] {
    const AircraftPosition& a = driver.flight().aircraft;
    const bool counted = a.valid && a.fromSample == fromSample &&
                         (!fromSample || a.ageSeconds <= SimulatorLink::kFreshSampleSeconds);
    ticks = counted ? ticks + 1 : 0;
    return driver.flight().up;
  });
  return driver.flight().up ? ticks : -1;
}

// The settle timer adds the 10 ms of each tick; 0.5 s is 50 of them (51 when the sum rounds low).
void expectSettledAfterHalfASecond(int ticks) {
  EXPECT_GE(ticks, 50);
  EXPECT_LE(ticks, 51);
}

TEST(SimulatorScenario, FocusSlewSettlingAndQuitWithTheModule) {
  test::LogCapture log;
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll"));
  ASSERT_TRUE(install.start("0 flight 45.5 13.6 1000 0\n"
                            "0 speed 100\n"
                            "20 focus other\n"
                            "24 focus sim\n"
                            "27 slew on\n"
                            "30 slew off\n"
                            "34 quit\n"));
  const HWND window = install.mainWindow(20000);
  ASSERT_NE(nullptr, window) << install.log();
  const std::uint32_t windowId = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));

  LinkDriver driver;
  SimulatorLink& link = driver.link();
  ASSERT_TRUE(driver.attachedToModule(10)) << install.log();
  ASSERT_EQ(windowId, link.mainWindow());

  // Fresh samples from the module: the flight comes up after 0.5 s of ticks, once.
  expectSettledAfterHalfASecond(ticksToSettle(driver, true, 10));
  EXPECT_TRUE(driver.flight().cameUp);
  EXPECT_EQ(1, log.count("Flight up and settled"));
  EXPECT_EQ(static_cast<std::uint32_t>(SimState::Flying), link.status().simState);
  EXPECT_EQ(1, log.count("FS flying, ZeltoFS9.dll active (error 0)"));

  // The scenario leaves room for a slow start before it changes anything.
  // The stand-in in front: it has the input and has not lost the focus.
  ASSERT_TRUE(driver.tickUntil(5, [&] { return link.simulatorHasInput() == windowId; }));
  EXPECT_EQ(0u, link.simulatorLostFocus());

  // Another program's window in front.
  ASSERT_TRUE(driver.tickUntil(30, [&] { return link.simulatorLostFocus() == windowId; })) << install.log();
  EXPECT_EQ(0u, link.simulatorHasInput());

  // Handed back.
  ASSERT_TRUE(driver.tickUntil(10, [&] { return link.simulatorHasInput() == windowId; })) << install.log();
  EXPECT_EQ(0u, link.simulatorLostFocus());

  // Slew through the module's variable ring: on, then off, each logged once.
  ASSERT_TRUE(driver.tickUntil(10, [&] { return link.slewActive(); })) << install.log();
  ASSERT_TRUE(driver.tickUntil(10, [&] { return !link.slewActive(); })) << install.log();
  EXPECT_EQ(1, log.count("Slew mode on"));
  EXPECT_EQ(1, log.count("Slew mode off"));
  EXPECT_TRUE(driver.flight().up);  // slew does not end the flight
  EXPECT_EQ(1, log.count("Flight up and settled"));

  // The stand-in quits between two ticks: the next one says "not running", in one status line.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(install.process(), 20000)) << install.log();
  const int statusLinesBefore = log.countStartingWith("FS ");
  EXPECT_FALSE(driver.tick());
  EXPECT_EQ(static_cast<std::uint32_t>(SimState::NotRunning), link.status().simState);
  EXPECT_EQ(statusLinesBefore + 1, log.countStartingWith("FS "));
  EXPECT_EQ("FS not running, ZeltoFS9.dll missing (error 0)", log.lines.back());
  EXPECT_EQ(1, log.count("Flight gone (FS loads another, or another aircraft)"));
  EXPECT_FALSE(link.flightUp());
  EXPECT_FALSE(link.slewActive());
  EXPECT_FALSE(driver.tick());
  EXPECT_EQ(statusLinesBefore + 1, log.countStartingWith("FS "));
}

TEST(SimulatorScenario, WithoutTheModuleTheFlightSettlesOnTheViewRead) {
  test::LogCapture log;
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.start("0 flight 45.5 13.6 1000 0\n60 quit\n"));
  ASSERT_NE(nullptr, install.mainWindow(20000)) << install.log();

  LinkDriver driver;
  SimulatorLink& link = driver.link();
  SimulatorViewState view;
  ASSERT_TRUE(driver.tickUntil(10, [&] { return link.readViewState(view); }, false)) << install.log();
  EXPECT_EQ(LinkState::NotFound, link.linkState());
  EXPECT_EQ(1, log.count("FS waiting for the flight, ZeltoFS9.dll missing (error 0)"));

  // No block to wait for: 0.5 s of ticks from the first one that reads the aircraft's position.
  expectSettledAfterHalfASecond(ticksToSettle(driver, false, 10));
  EXPECT_EQ(1, log.count("Flight up and settled"));
  const AircraftPosition& aircraft = driver.flight().aircraft;
  EXPECT_NEAR(45.5, aircraft.position.latitudeDeg, 0.1);
  EXPECT_NEAR(13.6, aircraft.position.longitudeDeg, 0.1);
  EXPECT_EQ(1, log.count("FS flying, ZeltoFS9.dll missing (error 0)"));
}

// An aircraft folder whose name lies outside ASCII: the simulator keeps the path in the ANSI
// code page (Windows-1252 here: "\u0160" is the byte 0x8A), and the link must read it back as
// the same name and find the folder's aircraft.cfg.
TEST(SimulatorScenario, AnAircraftFolderOutsideAsciiIsReadInTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1252";
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  const std::wstring name = L"\u0160koda";
  const std::filesystem::path folder = install.folder() / L"Aircraft" / name;
  std::filesystem::create_directories(folder);
  {
    std::ofstream cfg(folder / L"aircraft.cfg", std::ios::binary);
    cfg << "[fltsim.0]\r\ntitle=\x8Akoda L-60 Brigad\xFDr\r\n";
  }
  ASSERT_TRUE(install.start("0 aircraft \xC5\xA0koda\n60 quit\n"));  // the scenario is UTF-8
  ASSERT_NE(nullptr, install.mainWindow(20000)) << install.log();

  LinkDriver driver;
  SimulatorLink& link = driver.link();
  std::optional<AircraftIdentity> identity;
  ASSERT_TRUE(driver.tickUntil(10, [&] { return (identity = link.identifyAircraft()).has_value(); }, false))
      << install.log();
  EXPECT_EQ(name, identity->name);
  EXPECT_EQ(folder / L"aircraft.cfg", std::filesystem::path(identity->cfgPath).lexically_normal());
  EXPECT_TRUE(std::filesystem::exists(identity->cfgPath));
}

// The stand-in's menu bar entered as by the Alt key: its thread is in menu mode, so the
// simulator's window, though in front, has no input until the menu is left again.
TEST(SimulatorScenario, NoInputWhileTheMenuIsOpen) {
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.start("60 quit\n"));
  const HWND window = install.mainWindow(20000);
  ASSERT_NE(nullptr, window) << install.log();
  const std::uint32_t windowId = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));

  LinkDriver driver;
  SimulatorLink& link = driver.link();
  ASSERT_TRUE(driver.tickUntil(10, [&] { return link.simulatorHasInput() == windowId; }, false));

  ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0));
  ASSERT_TRUE(driver.tickUntil(5, [&] { return link.simulatorHasInput() == 0; }, false));
  EXPECT_EQ(0u, link.simulatorLostFocus());  // still in front

  // Escape leaves the menu (a second one in case the first only closed a pop-up).
  for (int i = 0; i < 2 && link.simulatorHasInput() == 0; ++i) {
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(window, WM_KEYUP, VK_ESCAPE, 0);
    driver.tickUntil(2, [&] { return link.simulatorHasInput() == windowId; }, false);
  }
  EXPECT_EQ(windowId, link.simulatorHasInput());
}

}  // namespace
}  // namespace zelto
