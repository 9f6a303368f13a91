// The real programs together: fs9.exe (the stand-in) loads ZeltoFS9.dll, which starts Zelto.exe;
// the user's keys and mouse go through Zelto's hooks and camera into the stand-in's view, and the
// stand-in's trace shows what the user would see. Rates come from the trace's own clock.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/process_names.h"
#include "common/flat_earth.h"
#include "common/sim_layout.h"
#include "testbed/core/scene.h"
#include "tests/e2e/e2e_flight_win32.h"

namespace zelto::e2e {
namespace {

constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
constexpr double kLinearUnitsPerMetre = 256.0;
// Default keyboard pan speeds, degrees per second, and the other defaults the cases rely on.
constexpr double kInteriorPanDegPerS = 6;
constexpr double kExteriorPanDegPerS = 6;
constexpr double kStaticPanDegPerS = 18;
constexpr double kInteriorMoveMetresPerS = 0.95;
constexpr double kMousePanDegPerPixel = 0.02;
constexpr double kWheelZoomUnitsPerNotch = 0.1 * 64;
constexpr double kRateTolerance = 0.25;  // the camera runs on its own clock beside the trace's
constexpr double kHoldSeconds = 1.5;
constexpr double kSpeedUpSeconds = 0.3;  // the smoothing reaches full speed well before this

using Series = std::vector<std::pair<double, double>>;  // (t, value)

// A column's values between two times; `wrap` unwraps a 16-bit angle.
Series series(const testbed::TraceTable& trace, const char* column, double from, double to,
              bool wrap = false) {
  Series points;
  double previous = 0, unwrapped = 0;
  for (std::size_t row = trace.rowAt(from); row < trace.rows(); ++row) {
    const double t = trace.number(row, "t");
    if (t > to) break;
    const double value = trace.number(row, column);
    if (points.empty() || !wrap) {
      unwrapped = value;
    } else {
      unwrapped += std::remainder(value - previous, 65536.0);
    }
    previous = value;
    points.emplace_back(t, unwrapped);
  }
  return points;
}

// Least-squares slope, units per second; NaN with fewer than ten points.
double slope(const Series& points) {
  if (points.size() < 10) return NAN;
  double st = 0, sv = 0;
  for (const auto& [t, v] : points) st += t, sv += v;
  const double mt = st / points.size(), mv = sv / points.size();
  double num = 0, den = 0;
  for (const auto& [t, v] : points) num += (t - mt) * (v - mv), den += (t - mt) * (t - mt);
  return den > 0 ? num / den : NAN;
}

double at(const testbed::TraceTable& trace, const char* column, double t) {
  return trace.number(trace.rowAt(t), column);
}

// The renderer's line of sight as a heading, degrees: the matrix's forward row.
double matrixHeadingDeg(const testbed::TraceTable& trace, double t) {
  return std::atan2(at(trace, "m20", t), at(trace, "m22", t)) * 180.0 / 3.14159265358979323846;
}

double angleUnitsToDeg(double units) { return std::remainder(units, 65536.0) / kAngleUnitsPerDegree; }

// The heading moved at about `degPerS` while held, went on a little after the release (the glide)
// and then came to rest.
void expectPanAndGlide(const Series& heading, const Hold& hold, double degPerS) {
  if (heading.size() < 10) {
    ADD_FAILURE() << "only " << heading.size() << " trace rows around the hold";
    return;
  }
  Series held;
  for (const auto& p : heading) {
    if (p.first >= hold.pressedAt + kSpeedUpSeconds && p.first <= hold.releasedAt) held.push_back(p);
  }
  const double rate = slope(held) / kAngleUnitsPerDegree;
  EXPECT_NEAR(degPerS, rate, std::fabs(degPerS) * kRateTolerance);
  auto valueAt = [&](double t) {
    for (const auto& p : heading) {
      if (p.first >= t) return p.second;
    }
    return heading.back().second;
  };
  const double atRelease = valueAt(hold.releasedAt);
  const double settled = valueAt(hold.releasedAt + 1.0);
  const double glideDeg = (settled - atRelease) / kAngleUnitsPerDegree;
  EXPECT_GT(glideDeg * degPerS, 0) << "the glide after the release goes on in the same direction";
  EXPECT_LT(std::fabs(glideDeg), std::fabs(degPerS) * 0.5) << "and ends soon";
  EXPECT_NEAR(settled, heading.back().second, 2.0) << "then the camera rests";
}

// Samples a value the trace lacks, paired with the trace's clock, while the keys are held and
// for a while after.
Series sampleWhileHolding(Flight& flight, std::initializer_list<Key> keys, double rest,
                          const std::function<bool(double&)>& read, Hold& hold) {
  Series points;
  auto sample = [&] {
    double value = 0;
    if (read(value)) points.emplace_back(flight.traceTime(), value);
  };
  hold = flight.holdKeys(keys, kHoldSeconds, sample);
  const double end = flight.traceTime() + rest;
  flight.waitUntilTraceTime(end, sample);
  return points;
}

Series unwrapDegrees(const Series& points) {
  Series out;
  for (const auto& p : points) {
    const double v = out.empty() ? p.second : out.back().second + std::remainder(p.second - out.back().second, 360.0);
    out.emplace_back(p.first, v);
  }
  return out;
}

bool waitForMode(Flight& flight, std::uint32_t mode) {
  for (int i = 0; i < 200; ++i) {
    const testbed::TraceTable trace = flight.trace();
    if (trace.rows() > 0 && trace.number(trace.rows() - 1, "mode") == mode) return true;
    flight.waitTraceSeconds(0.05);
  }
  return false;
}

FlightSetup withModule(std::string scenario = {}) { return {true, flightSettings(), std::move(scenario)}; }

// ---- One flight with the module: every view kind follows the user, and the log tells the story.

TEST(EndToEnd, TheUserSteersEveryViewThroughZeltoAndZeltoOutlivesTheSimulator) {
  Flight flight(withModule());
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;

  // Cockpit: the arrow keys move the eye (forward, then left).
  const Hold forward = flight.holdKeys({kUpArrow}, 1.0);
  flight.waitTraceSeconds(0.6);
  const Hold left = flight.holdKeys({kLeftArrow}, 1.0);
  flight.waitTraceSeconds(0.6);
  // Pan left, then a middle-button mouse look 100 pixels to the right.
  const Hold pan = flight.holdKeys({kShift, kLeftArrow}, kHoldSeconds);
  flight.waitTraceSeconds(1.2);
  const double lookFrom = flight.traceTime();
  flight.middleButton(true);
  flight.waitTraceSeconds(0.2);
  for (int step = 0; step < 25; ++step) flight.moveMouse(4, 0);  // below the pointer's acceleration threshold
  flight.waitTraceSeconds(0.5);
  flight.middleButton(false);
  flight.waitTraceSeconds(0.5);
  const double cockpitEnd = flight.traceTime();

  // Spot: pan left.
  flight.pickView(sim::kMenuItemExterior);
  ASSERT_TRUE(waitForMode(flight, sim::kModeSpot));
  flight.waitTraceSeconds(1.5);  // the view is entered afresh
  const Hold spotPan = flight.holdKeys({kShift, kLeftArrow}, kHoldSeconds);
  flight.waitTraceSeconds(1.2);
  const double spotEnd = flight.traceTime();

  // Tower: pan left; the tower's line of sight is the view's own attitude, read from the process.
  flight.pickView(sim::kMenuItemStatic);
  ASSERT_TRUE(waitForMode(flight, sim::kModeTower));
  flight.waitTraceSeconds(1.5);
  Hold towerPan{};
  const Series towerHeading = unwrapDegrees(sampleWhileHolding(
      flight, {kShift, kLeftArrow}, 1.2,
      [&](double& deg) {
        std::uint32_t heading = 0;
        if (!flight.readView(sim::view::kHeadingAngle, &heading, 4)) return false;
        deg = heading * (360.0 / 4294967296.0);
        return true;
      },
      towerPan));

  const testbed::TraceTable trace = flight.trace();
  {
    SCOPED_TRACE("cockpit: the arrow keys");
    const double forwardRate = slope(series(trace, "eye_z", forward.pressedAt + kSpeedUpSeconds, forward.releasedAt));
    EXPECT_NEAR(kInteriorMoveMetresPerS * kLinearUnitsPerMetre, forwardRate,
                kInteriorMoveMetresPerS * kLinearUnitsPerMetre * kRateTolerance);
    EXPECT_EQ(at(trace, "keys", forward.pressedAt - 0.05), at(trace, "keys", forward.releasedAt + 0.5))
        << "Zelto swallowed the key: the simulator never saw it";
    const double leftRate = slope(series(trace, "eye_x", left.pressedAt + kSpeedUpSeconds, left.releasedAt));
    EXPECT_NEAR(-kInteriorMoveMetresPerS * kLinearUnitsPerMetre, leftRate,
                kInteriorMoveMetresPerS * kLinearUnitsPerMetre * kRateTolerance);
  }
  {
    SCOPED_TRACE("cockpit: pan left");
    const Series heading = series(trace, "heading", pan.pressedAt - 0.2, lookFrom, true);
    expectPanAndGlide(heading, pan, -kInteriorPanDegPerS);
    EXPECT_NEAR(angleUnitsToDeg(at(trace, "heading", lookFrom)), matrixHeadingDeg(trace, lookFrom), 0.5)
        << "the picture looks where the camera does";
  }
  {
    SCOPED_TRACE("cockpit: mouse look");
    const Series heading = series(trace, "heading", lookFrom, cockpitEnd, true);
    const double turnedDeg = (heading.back().second - heading.front().second) / kAngleUnitsPerDegree;
    EXPECT_NEAR(100 * kMousePanDegPerPixel, turnedDeg, 100 * kMousePanDegPerPixel * kRateTolerance);
  }
  {
    SCOPED_TRACE("spot: pan left");
    ASSERT_EQ(sim::kModeSpot, at(trace, "mode", spotPan.pressedAt));
    const Series heading = series(trace, "heading", spotPan.pressedAt - 0.2, spotEnd, true);
    expectPanAndGlide(heading, spotPan, -kExteriorPanDegPerS);
    EXPECT_NEAR(angleUnitsToDeg(at(trace, "heading", spotEnd)), matrixHeadingDeg(trace, spotEnd), 0.5)
        << "the module hands the pose to the spot camera";
  }
  {
    SCOPED_TRACE("tower: pan left");
    ASSERT_FALSE(towerHeading.empty()) << "the tower's attitude could not be read";
    Series degreesAsUnits;
    for (const auto& [t, deg] : towerHeading) degreesAsUnits.emplace_back(t, deg * kAngleUnitsPerDegree);
    expectPanAndGlide(degreesAsUnits, towerPan, -kStaticPanDegPerS);
  }

  // The simulator quits: reported once, and Zelto stays until its window is closed.
  EXPECT_EQ(0, flight.closeSimulator());
  EXPECT_TRUE(flight.waitForLogLine("FS not running", 20000)) << flight.logText();
  pumpMessages(2500);  // more than two of the link's once-a-second attempts
  EXPECT_TRUE(flight.zeltoRunning());
  EXPECT_EQ(1u, flight.countLogLines("FS not running")) << flight.logText();
  EXPECT_EQ(0, flight.closeZelto());

  const std::vector<std::string> lines = flight.logLines();
  const std::string log = flight.logText();
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
              return std::regex_match(l, std::regex(R"(Zelto started by FS \(built .+\), Windows .+, .+)"));
            })) << log;
  EXPECT_TRUE(has("Found fs9.exe in " + flight.install().folder().string() + "\\")) << log;
  EXPECT_TRUE(has("FS flying, ZeltoFS9.dll active (error 0)")) << log;
  EXPECT_TRUE(has("Flight up and settled")) << log;
  EXPECT_TRUE(has("Starting with FS on (FS in " + flight.install().folder().string() + "\\)")) << log;
  EXPECT_TRUE(has("Camera view interior (FS view mode 2)")) << log;
  EXPECT_TRUE(has("Camera view exterior (FS view mode 4)")) << log;
  EXPECT_TRUE(has("Camera view static (FS view mode 3)")) << log;
  EXPECT_TRUE(has("FS not running, ZeltoFS9.dll missing (error 0)")) << log;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("Zelto stopped", lines.back());
}


// ---- The tower view with the aircraft flying far from the tower: the aircraft sample stays on
// the aircraft, and each entry of the tower view places Zelto's static camera from the aircraft,
// never from the tower (whose camera the view's position is) nor from 0 N 0 E.

constexpr double kTowerFlightMetresFromTower = 2700;
constexpr double kTowerFlightKnots = 40;
constexpr double kCockpitAt = 7, kTowerAgainAt = 8, kTowerFlightEnd = 11;

std::string towerFlightScenario() {
  const GeoPosition tower = testbed::standInScene().tower;
  const GeoPosition start = offsetGeoPosition(tower, 0, 300 - tower.altitudeMetres, kTowerFlightMetresFromTower);
  char text[256];
  std::snprintf(text, sizeof text,
                "0 view tower\n0 flight %.7f %.7f %.1f 0\n0 speed %.0f\n%.0f view cockpit\n%.0f view tower\n",
                start.latitudeDeg, start.longitudeDeg, start.altitudeMetres, kTowerFlightKnots, kCockpitAt,
                kTowerAgainAt);
  return text;
}

testbed::Vec3 aircraftAt(const testbed::TraceTable& trace, std::size_t row) {
  return testbed::localFromGeo(testbed::standInScene().runway.threshold,
                               {trace.number(row, "ac_lat"), trace.number(row, "ac_lon"), trace.number(row, "ac_alt")});
}

testbed::Vec3 cameraAt(const testbed::TraceTable& trace, std::size_t row) {
  return {trace.number(row, "cam_e"), trace.number(row, "cam_u"), trace.number(row, "cam_n")};
}

double distance(testbed::Vec3 a, testbed::Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(EndToEnd, InTheTowerViewTheStaticCameraIsPlacedFromTheFlyingAircraft) {
  Flight flight(withModule(towerFlightScenario()));
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  if (flight.settledAt() > kCockpitAt - 1.0) {
    GTEST_SKIP() << "the flight settled at " << flight.settledAt() << " s: too late to see the first tower entry";
  }

  std::vector<std::pair<double, GeoPosition>> samples;  // (trace time, the block's aircraft sample)
  flight.waitUntilTraceTime(kTowerFlightEnd, [&] {
    GeoPosition sample;
    if (flight.readAircraftSample(sample)) samples.emplace_back(flight.traceTime(), sample);
  });
  EXPECT_EQ(0, flight.closeSimulator());
  EXPECT_EQ(0, flight.closeZelto());

  const testbed::TraceTable trace = flight.trace();
  const testbed::Vec3 threshold{};
  const testbed::Vec3 towerEye = testbed::localFromGeo(testbed::standInScene().runway.threshold,
                                                       testbed::standInScene().tower);
  const double metresPerSecond = kTowerFlightKnots * 1852.0 / 3600.0;
  ASSERT_GT(samples.size(), 50u);
  for (const auto& [t, sample] : samples) {
    const std::size_t row = trace.rowAt(t);
    ASSERT_LT(row, trace.rows());
    const testbed::Vec3 at = testbed::localFromGeo(testbed::standInScene().runway.threshold, sample);
    EXPECT_LT(distance(at, aircraftAt(trace, row)), 10 + 2 * metresPerSecond)
        << "the block's aircraft sample at " << t << " s is not on the aircraft";
  }

  // Every tower frame once Zelto flies: its own static camera, placed behind the aircraft when
  // the view was entered and left there while the aircraft flies on. The stand-in's own tower
  // shows only until Zelto takes the view up (however long a loaded machine makes that), never
  // again afterwards: not even a single frame while Zelto's thread is held up.
  const double entries[] = {flight.settledAt(), kTowerAgainAt};
  int towerFrames = 0, takeUps = 0;
  bool takenUp = false;
  for (std::size_t row = trace.rowAt(flight.settledAt()); row < trace.rows(); ++row) {
    const double t = trace.number(row, "t");
    const testbed::Vec3 camera = cameraAt(trace, row);
    EXPECT_LT(distance(camera, threshold), 20000) << "the camera at " << t << " s is far from the world";
    if (trace.number(row, "mode") != sim::kModeTower) {
      takenUp = false;
      continue;
    }
    if (!takenUp && distance(camera, towerEye) < 1) continue;
    if (!takenUp) ++takeUps;
    takenUp = true;
    const double entry = t >= kTowerAgainAt ? entries[1] : entries[0];
    ++towerFrames;
    EXPECT_GT(distance(camera, towerEye), kTowerFlightMetresFromTower - 100)
        << "the static camera at " << t << " s stands at the tower";
    EXPECT_LT(distance(camera, aircraftAt(trace, row)), 45 + metresPerSecond * (t - entry + 1.0))
        << "the static camera at " << t << " s was not placed from the aircraft";
  }
  EXPECT_GT(towerFrames, 100);
  EXPECT_EQ(2, takeUps) << "Zelto takes up each entry of the tower view";
  EXPECT_EQ(3u, flight.countLogLines("Camera view ")) << flight.logText();
}

// ---- Settings switched from Zelto's menu during a flight take effect at once and are kept.

TEST(EndToEnd, SettingsSwitchedWhileFlyingApplyAtOnceAndAreSaved) {
  Flight flight(withModule());
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  const std::filesystem::path marker = flight.install().folder() / L"Modules" / kLaunchMarkerName;
  const std::string fsFolder = flight.install().folder().string() + "\\";
  ASSERT_TRUE(flight.waitForLogLine("Starting with FS on (FS in " + fsFolder + ")", 5000)) << flight.logText();
  EXPECT_TRUE(std::filesystem::exists(marker));

  // "launch with FS" off: the simulator no longer starts Zelto.
  flight.pickSetting(Setting::LaunchWithFs);
  EXPECT_TRUE(flight.waitForLogLine("Starting with FS off (FS in " + fsFolder + ")", 5000)) << flight.logText();
  EXPECT_FALSE(std::filesystem::exists(marker));

  // "write logs" off: the log says so and closes; nothing more reaches it.
  flight.pickSetting(Setting::WriteLogs);
  EXPECT_TRUE(flight.waitForLogLine("Log closed", 5000)) << flight.logText();
  EXPECT_EQ(0, flight.closeZelto());

  const std::vector<std::string> lines = flight.logLines();
  const std::string log = flight.logText();
  ASSERT_GE(lines.size(), 3u) << log;
  EXPECT_EQ("Setting 'launch with FS' off", *std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
              return l.starts_with("Setting ");
            })) << log;
  EXPECT_EQ("Setting 'write logs' off", lines[lines.size() - 2]) << log;
  EXPECT_EQ("Log closed", lines.back()) << "Zelto stopped without writing to the closed log";

  SettingsFlags saved = defaultSettings();
  ASSERT_EQ(SettingsLoad::Read, loadSettings((flight.dataFolder() / L"settings.dat").wstring(), saved));
  SettingsFlags expected = flightSettings();
  expected[Setting::LaunchWithFs] = false;
  expected[Setting::WriteLogs] = false;
  EXPECT_EQ(expected, saved) << "the next start finds the switched settings";
}

// ---- The wheel zooms when "zoom with wheel" is on and the pointer over the picture is the arrow or
// hidden, and the picture takes Zelto's zoom.

// Turns the wheel three notches over the picture; the zoom it made and the zoom the picture used.
struct WheelZoom {
  double zoomed;
  double zoomAtEnd;
  double zoomUsedAtEnd;
};
WheelZoom turnWheelThreeNotches(Flight& flight) {
  const double from = flight.traceTime();
  for (int notch = 0; notch < 3; ++notch) {
    flight.turnWheel(WHEEL_DELTA);
    flight.waitTraceSeconds(0.1);
  }
  flight.waitTraceSeconds(0.5);
  const double end = flight.traceTime();
  const testbed::TraceTable trace = flight.trace();
  return {at(trace, "zoom", end) - at(trace, "zoom", from), at(trace, "zoom", end), at(trace, "zoom_used", end)};
}

FlightSetup wheelZoomOn(const char* cursor) {
  FlightSetup setup = withModule();
  setup.settings[Setting::ZoomWithWheel] = true;
  setup.scenario = std::string("0 cursor ") + cursor + "\n";
  return setup;
}

// The pointer showing the arrow is not flown here: Zelto compares the pointer's cursor with its own
// handle of the system arrow, one handle in every program on Windows, but under Wine each process
// has its own, the stand-in's included. The hooks' test (tests/input) shows the arrow in its own
// window instead.
TEST(EndToEnd, TheWheelZoomsWhenZoomWithWheelIsOnAndThePointerIsHidden) {
  Flight flight(wheelZoomOn("hidden"));
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  const WheelZoom wheel = turnWheelThreeNotches(flight);
  EXPECT_NEAR(3 * kWheelZoomUnitsPerNotch, wheel.zoomed, 3 * kWheelZoomUnitsPerNotch * kRateTolerance);
  EXPECT_NEAR(wheel.zoomAtEnd, wheel.zoomUsedAtEnd, 1.5) << "the picture uses that zoom";
}

// ---- The user's own eye point, set in the simulator while the camera is idle, is kept.

struct EyeCommand {
  int second;
  int x, y, z;
};

TEST(EndToEnd, AnEyePointTheUserSetsInTheSimulatorIsKept) {
  // One new eye point each second, each far from the one before.
  std::vector<EyeCommand> commands;
  std::string scenario;
  for (int second = 1; second <= 90; ++second) {
    const EyeCommand c{second, (second % 4) * 60 - 90, 10 + (second % 3) * 40, 300 - (second % 5) * 70};
    commands.push_back(c);
    scenario += std::to_string(c.second) + " eye " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                std::to_string(c.z) + "\n";
  }
  Flight flight(withModule(scenario));
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  const double from = flight.settledAt() + 1.5;  // the interior view has been entered by then
  ASSERT_TRUE(flight.waitUntilTraceTime(from + 4));
  const testbed::TraceTable trace = flight.trace();

  int checked = 0;
  for (const EyeCommand& c : commands) {
    if (c.second < from || c.second + 1 > trace.number(trace.rows() - 1, "t")) continue;
    SCOPED_TRACE("eye point set at t = " + std::to_string(c.second));
    for (std::size_t row = trace.rowAt(c.second + 0.1); row < trace.rowAt(c.second + 0.95); ++row) {
      ASSERT_NEAR(c.x, trace.number(row, "eye_x"), 3) << "t = " << trace.text(row, "t");
      ASSERT_NEAR(c.y, trace.number(row, "eye_y"), 3) << "t = " << trace.text(row, "t");
      ASSERT_NEAR(c.z, trace.number(row, "eye_z"), 3) << "t = " << trace.text(row, "t");
    }
    ++checked;
  }
  EXPECT_GE(checked, 3);
  EXPECT_EQ(0, at(trace, "heading", from)) << "the camera stayed idle";
}

// ---- Focus: with another window in front the keys go to it; Zelto acts on them only when
// "need FS focus" is off.

std::vector<WPARAM> g_otherWindowKeys;

LRESULT CALLBACK otherWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) g_otherWindowKeys.push_back(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// A plain window of this test's own, away from the stand-in's.
class OtherWindow {
 public:
  OtherWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = otherWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZeltoE2eOtherWindow";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              900, 500, 320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
    g_otherWindowKeys.clear();
  }
  ~OtherWindow() {
    if (window_) DestroyWindow(window_);
  }
  bool bringToFront() {
    for (int attempt = 0; attempt < 50 && window_; ++attempt) {
      SetForegroundWindow(window_);
      pumpMessages(20);
      if (GetForegroundWindow() == window_) return true;
    }
    return false;
  }
  std::size_t keyDowns(WPARAM virtualKey) const {
    return static_cast<std::size_t>(std::count(g_otherWindowKeys.begin(), g_otherWindowKeys.end(), virtualKey));
  }

 private:
  HWND window_ = nullptr;
};

TEST(EndToEnd, WithAnotherWindowInFrontKeysReachItAndMoveTheCameraOnlyWhenFocusIsNotNeeded) {
  for (const bool needFocus : {true, false}) {
    SCOPED_TRACE(needFocus ? "need FS focus on" : "need FS focus off");
    FlightSetup setup = withModule();
    setup.settings[Setting::NeedFsFocus] = needFocus;
    Flight flight(setup);
    std::string failure;
    ASSERT_TRUE(flight.start(failure)) << failure;
    OtherWindow other;
    ASSERT_TRUE(other.bringToFront());
    flight.waitTraceSeconds(0.3);  // a few camera ticks see the new foreground window
    const Hold away = flight.holdKeys({kShift, kLeftArrow}, 1.0);
    flight.waitTraceSeconds(0.6);
    const std::size_t keysAway = other.keyDowns(VK_LEFT);
    ASSERT_TRUE(flight.bringSimulatorToFront());
    flight.waitTraceSeconds(0.3);
    const Hold inFront = flight.holdKeys({kShift, kLeftArrow}, 1.0);
    flight.waitTraceSeconds(0.6);
    const double end = flight.traceTime();

    const testbed::TraceTable trace = flight.trace();
    EXPECT_EQ(0, at(trace, "foreground", away.pressedAt + 0.1));
    EXPECT_GE(keysAway, 1u) << "the window in front got the keys";
    EXPECT_EQ(keysAway, other.keyDowns(VK_LEFT)) << "and none once the simulator was in front";
    const double awayRate = slope(series(trace, "heading", away.pressedAt + kSpeedUpSeconds, away.releasedAt, true));
    if (needFocus) {
      EXPECT_NEAR(0, awayRate, 1) << "the camera ignored the keys";
    } else {
      EXPECT_NEAR(-kInteriorPanDegPerS, awayRate / kAngleUnitsPerDegree, kInteriorPanDegPerS * kRateTolerance);
    }
    const double frontRate = slope(series(trace, "heading", inFront.pressedAt + kSpeedUpSeconds, inFront.releasedAt, true));
    EXPECT_NEAR(-kInteriorPanDegPerS, frontRate / kAngleUnitsPerDegree, kInteriorPanDegPerS * kRateTolerance)
        << "with the simulator in front the keys steer again";
    EXPECT_LT(at(trace, "heading", end), 0);
  }
}

}  // namespace
}  // namespace zelto::e2e
