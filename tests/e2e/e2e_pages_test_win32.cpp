// The camera and effects pages end to end, through the user's mouse and keys: a pan speed set on
// the camera page is the rate at which the cockpit view pans, an effect set to Off leaves the
// picture, and both are in the aircraft's viewpoints.cam.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_flight_win32.h"
#include "viewpoints/cam_file.h"

namespace zelto::e2e {
namespace {

// Rolling at 30 kt from 3 s, on grass from 5 s: the ground rumble shakes the cockpit's picture.
constexpr char kScenario[] =
    "3 speed 30 2\n"
    "5 surface 5\n";
constexpr double kOnGrass = 6;
constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
constexpr double kDefaultPanDegPerS = 6;
constexpr double kChosenPanDegPerS = 31;  // Home, then three pages of ten steps
constexpr double kHoldSeconds = 1.5;
constexpr double kSpeedUpSeconds = 0.3;
constexpr Key kHome{VK_HOME, true};
constexpr Key kPageUp{VK_PRIOR, true};

// The heading's turn rate while Shift+Left (pan left) was held, degrees per second (least squares over
// the held part after the speed-up, the 16-bit angle unwrapped).
double panRate(const testbed::TraceTable& trace, const Hold& hold) {
  double st = 0, sv = 0, stt = 0, stv = 0, previous = 0, unwrapped = 0;
  int n = 0;
  for (std::size_t row = trace.rowAt(hold.pressedAt + kSpeedUpSeconds); row < trace.rows(); ++row) {
    const double t = trace.number(row, "t");
    if (t > hold.releasedAt) break;
    const double value = trace.number(row, "heading");
    unwrapped = n == 0 ? value : unwrapped + std::remainder(value - previous, 65536.0);
    previous = value;
    st += t, sv += unwrapped, stt += t * t, stv += t * unwrapped;
    ++n;
  }
  if (n < 10) return NAN;
  return (n * stv - st * sv) / (n * stt - st * st) / kAngleUnitsPerDegree;
}

// The picture's shake: root mean square of the pitch's change from one trace row to the next.
double pitchShake(const testbed::TraceTable& trace, double from, double to) {
  double sum = 0;
  int n = 0;
  for (std::size_t row = trace.rowAt(from) + 1; row < trace.rows() && trace.number(row, "t") <= to; ++row, ++n) {
    const double step = trace.number(row, "pitch") - trace.number(row - 1, "pitch");
    sum += step * step;
  }
  return n > 0 ? std::sqrt(sum / n) : NAN;
}

Hold panLeft(Flight& flight) {
  EXPECT_TRUE(flight.bringSimulatorToFront());
  return flight.holdKeys({kShift, kLeftArrow}, kHoldSeconds);
}

std::optional<ViewpointFile> savedAircraftFile(const std::filesystem::path& dataFolder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder / "camera_presets", error))
    if (entry.path().filename() == "viewpoints.cam") return readCamFile(entry.path().wstring()).file;
  return std::nullopt;
}

TEST(EndToEndPages, APanSpeedAndAnEffectSetOnThePagesReachTheCameraAndTheFile) {
  Flight flight({true, flightSettings(), kScenario});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.waitUntilTraceTime(std::max(kOnGrass, flight.traceTime()) + 1));

  // At the defaults: the cockpit pans at 6 deg/s and the grass shakes the picture.
  const double rumbleFrom = flight.traceTime();
  ASSERT_TRUE(flight.waitTraceSeconds(2));
  const Hold before = panLeft(flight);

  // Camera page, pan speed row (Interior, Keyboard): clicked, then Home and three pages up.
  ASSERT_TRUE(flight.clickInZelto("page.1"));
  ASSERT_TRUE(flight.clickInZelto("camera.1"));
  flight.tapKey(kHome);
  for (int i = 0; i < 3; ++i) flight.tapKey(kPageUp);
  ASSERT_TRUE(flight.waitTraceSeconds(0.5));
  const Hold after = panLeft(flight);

  // Effects page, ground rumble: clicked, then Home, which is Off.
  ASSERT_TRUE(flight.clickInZelto("page.2"));
  ASSERT_TRUE(flight.clickInZelto("effect.3"));
  flight.tapKey(kHome);
  ASSERT_TRUE(flight.bringSimulatorToFront());
  ASSERT_TRUE(flight.waitTraceSeconds(1.5));  // the pan's glide ends, the rumble's springs settle
  const double quietFrom = flight.traceTime();
  ASSERT_TRUE(flight.waitTraceSeconds(2));
  const testbed::TraceTable trace = flight.trace();

  EXPECT_NEAR(panRate(trace, before), -kDefaultPanDegPerS, kDefaultPanDegPerS * 0.25);
  EXPECT_NEAR(panRate(trace, after), -kChosenPanDegPerS, kChosenPanDegPerS * 0.25);
  const double rumble = pitchShake(trace, rumbleFrom, rumbleFrom + 2);
  const double quiet = pitchShake(trace, quietFrom, quietFrom + 2);
  EXPECT_GT(rumble, 1.0) << "the grass shakes the cockpit at the default levels";
  EXPECT_LT(quiet, rumble * 0.2) << "with the ground rumble Off the shake is gone";

  const std::optional<ViewpointFile> saved = savedAircraftFile(flight.dataFolder());
  ASSERT_TRUE(saved) << "no viewpoints.cam for the aircraft";
  EXPECT_EQ(saved->settings.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed],
            kChosenPanDegPerS);
  EXPECT_EQ(saved->levels[0][Effect::GroundRumble], 0);
}

}  // namespace
}  // namespace zelto::e2e
