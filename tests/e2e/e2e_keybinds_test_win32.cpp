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

void click(POINT screen, int times) {
  SetCursorPos(screen.x, screen.y);
  pumpMessages(50);
  for (int i = 0; i < times; ++i) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof inputs[0]);
  }
  pumpMessages(100);
}

// Where a control of Zelto's window stands on the screen, as its layout file says.
std::optional<POINT> onScreen(HWND window, const Flight& flight, const std::string& control) {
  std::optional<POINT> at = test::WindowLayout::layoutCentre(flight.dataFolder() / L"layout.txt", control);
  if (at) ClientToScreen(window, &*at);
  return at;
}

// In front, and on top of the simulator's window at `point`.
bool bringToFront(HWND window, POINT point) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    pumpMessages(20);
    if (GetForegroundWindow() == window && GetAncestor(WindowFromPoint(point), GA_ROOT) == window) return true;
  }
  return false;
}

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
  const HWND zelto = FindWindowW(test::kZeltoWindowClass, nullptr);
  ASSERT_NE(zelto, nullptr);
  const std::optional<POINT> page = onScreen(zelto, flight, "page." + std::to_string(kKeyBindingsPage));
  const std::optional<POINT> row = onScreen(zelto, flight, "keybinds.row." + std::to_string(input::kPanLeft));
  ASSERT_TRUE(page && row) << "the layout file names the page and its rows";
  ASSERT_TRUE(bringToFront(zelto, *row));
  click(*page, 1);
  click(*row, 2);  // a double-click is Add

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
