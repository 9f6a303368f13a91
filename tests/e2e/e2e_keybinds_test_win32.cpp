// A key bound on the key bindings page as a user does it, with real input: Zelto's window in
// front, the page chosen in the selector, a double-click on "Pan left", J pressed while Set a
// key waits. J is then in keys.bind, and held over the simulator's picture it pans left.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "input/commands.h"
#include "input/keys_bind.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/support/zelto_window_win32.h"

namespace zelto::e2e {
namespace {

constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
constexpr double kInteriorPanDegPerS = 6;  // the default keyboard pan speed
constexpr double kRateTolerance = 0.25;
constexpr double kSpeedUpSeconds = 0.3;
constexpr int kKeyBindingsPage = 4;

bool panLeftHasJ(const Flight& flight) {
  input::BindingLists lists;
  if (input::loadKeysBind((flight.dataFolder() / L"keys.bind").wstring(), lists) != input::KeysBindStatus::Read)
    return false;
  const auto& keys = lists.keys[input::kPanLeft];
  return std::find(keys.begin(), keys.end(), input::KeyBinding{'J', 0}) != keys.end();
}

double headingDegAt(const testbed::TraceTable& trace, double t) {
  return trace.number(trace.rowAt(t), "heading") / kAngleUnitsPerDegree;
}

TEST(EndToEnd, AKeySetOnTheKeyBindingsPagePans) {
  Flight flight({true, flightSettings(), {}});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.clickInZelto("page." + std::to_string(kKeyBindingsPage))) << "the layout file names the page";
  ASSERT_TRUE(flight.clickInZelto("keybinds.row." + std::to_string(input::kPanLeft), 2))  // a double-click is Add
      << "the layout file names the rows";

  // J once Set a key is up (a J before it reaches the table, which takes no letters).
  bool bound = false;
  for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
    flight.sendKey({'J', false}, true);
    flight.sendKey({'J', false}, false);
    pumpMessages(500);
    bound = panLeftHasJ(flight);
  }
  ASSERT_TRUE(bound) << "keys.bind holds J for Pan left\n" << flight.logText();

  ASSERT_TRUE(flight.bringSimulatorToFront());
  const Hold hold = flight.holdKeys({{'J', false}}, 1.5);
  flight.waitTraceSeconds(1.0);
  const testbed::TraceTable trace = flight.trace();
  const double from = hold.pressedAt + kSpeedUpSeconds;
  const double turned = std::remainder(headingDegAt(trace, hold.releasedAt) - headingDegAt(trace, from), 360.0);
  const double rate = turned / (hold.releasedAt - from);
  EXPECT_NEAR(-kInteriorPanDegPerS, rate, kInteriorPanDegPerS * kRateTolerance) << "J pans left";
  EXPECT_EQ(0, flight.closeZelto());
}

}  // namespace
}  // namespace zelto::e2e
