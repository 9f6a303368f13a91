// The simulator link against the stand-in fs9.exe under Wine, through the real Win32 adapter:
// found, opened, records resolved by vote, the module's block reached, the view read and written,
// the module's samples and ring, the flight settled, and the process's end reported.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/performance_counter_win32.h"
#include "common/sim_layout.h"
#include "simlink/simulator_link.h"
#include "simlink/simulator_system_win32.h"
#include "tests/support/log_capture.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto {
namespace {

// Ticks every 10 ms until `done` holds or `seconds` pass.
template <typename Done>
bool tickUntil(double seconds, Done done) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

TEST(SimulatorAttach, AttachesToTheStandInAndItsModule) {
  test::LogCapture log;
  testbed::StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll"));
  ASSERT_TRUE(install.start("0 flight 45.5 13.6 1000 0\n0 speed 100\n120 quit\n"));
  ASSERT_NE(nullptr, install.mainWindow(20000)) << install.log();

  Win32SimulatorSystem system;
  SimulatorLink link(system, secondsPerCounterTick());
  // Until the module has initialised and answered in its block.
  ASSERT_TRUE(tickUntil(20, [&] {
    return link.ensureAttached(true) && link.linkState() != LinkState::NotFound &&
           link.linkState() != LinkState::NotReady;
  })) << install.log();
  EXPECT_EQ(install.processId(), link.processId());
  const std::wstring folder = install.folder().wstring() + L"\\";
  EXPECT_EQ(0, _wcsicmp(folder.c_str(), link.simulatorFolder().c_str()));
  EXPECT_NE(0u, link.records().globalRecord);
  EXPECT_NE(0u, link.records().windowRecord);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(install.mainWindow(0)), link.mainWindow());
  EXPECT_EQ(LinkState::Ready, link.linkState()) << moduleStateWord(static_cast<std::uint32_t>(link.linkState()));

  SimulatorViewState view;
  ASSERT_TRUE(link.readViewState(view));
  EXPECT_EQ(sim::kModeCockpit, view.viewMode);
  EXPECT_EQ(0u, view.recordNumber);
  EXPECT_EQ(64, view.rawZoom);

  // The flight settles, and the aircraft is where the scenario put it.
  FlightUpdate flight;
  std::int64_t last = counterNow();
  ASSERT_TRUE(tickUntil(20, [&] {
    const std::int64_t now = counterNow();
    if (!link.ensureAttached(true)) return false;
    flight = link.updateFlight(now, (now - last) * secondsPerCounterTick(), view.viewMode);
    last = now;
    return flight.up;
  }));
  ASSERT_TRUE(flight.aircraft.valid);
  EXPECT_TRUE(flight.aircraft.fromSample);  // published by the module from the position routine
  EXPECT_NEAR(45.5, flight.aircraft.position.latitudeDeg, 0.1);
  EXPECT_NEAR(13.6, flight.aircraft.position.longitudeDeg, 0.01);
  EXPECT_TRUE(log.has("Flight up and settled"));

  // A direct write of the eye point reads back.
  ASSERT_TRUE(link.writeEyeOffset(view, {12, -34, 56}));
  SimulatorViewState after;
  ASSERT_TRUE(link.readViewState(after));
  EXPECT_EQ(12, after.eyeOffset[0]);
  EXPECT_EQ(-34, after.eyeOffset[1]);
  EXPECT_EQ(56, after.eyeOffset[2]);

  // The module's variable ring arrives, and a pose is taken.
  std::uint32_t cursor = 0;
  int samples = 0;
  EXPECT_TRUE(tickUntil(5, [&] {
    link.readVariableSamples(cursor, [&](const VariableSample&, std::uint64_t) { ++samples; });
    return samples > 10;
  }));
  PoseRecord pose{};
  pose.timestamp = counterNow();
  pose.flags = kPoseFlagWritten;
  EXPECT_TRUE(link.writePose(pose));

  // The simulator goes away: "not running" on the next tick.
  TerminateProcess(install.process(), 0);
  WaitForSingleObject(install.process(), 10000);
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_EQ(0u, link.status().simState);
  EXPECT_TRUE(log.has("Flight gone (FS loads another, or another aircraft)"));
  EXPECT_TRUE(log.has("FS not running, ZeltoFS9.dll missing (error 0)"));
}

}  // namespace
}  // namespace zelto
