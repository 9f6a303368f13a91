// Viewpoints reached from the keyboard in a real flight: viewpoints and their keys written into
// the aircraft's viewpoints.cam before the start, and a key bound to "Next camera within
// viewpoints" and one to "Save current viewpoint settings" in keys.bind. The stand-in's trace
// shows each glide: it takes its time and ends exactly on the viewpoint's heading; the saved
// pose is the one the camera held; a camera key pressed mid-glide ends it without a jump.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "input/commands.h"
#include "input/keys_bind.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "viewpoints/cam_file.h"

namespace zelto::e2e {
namespace {

constexpr Key kF5{VK_F5, false};
constexpr Key kF7{VK_F7, false};
constexpr Key kF8{VK_F8, false};
constexpr double kLeftHeading = -16384;  // a quarter turn to the left
constexpr double kRightHeading = 8192;   // an eighth to the right

Viewpoint cockpitViewpoint(const wchar_t* name, double heading, std::uint16_t key) {
  Viewpoint v = makeViewpoint(ViewKind::Interior);
  v.name = name;
  v.pose.offsetY = 64;
  v.pose.heading = heading;
  v.pose.zoom = 64;
  v.curve = static_cast<std::uint32_t>(camera::Curve::Cubic);
  v.easing = static_cast<std::uint32_t>(camera::Easing::Out);
  v.transitionMs = 1000;
  if (key) {
    v.hasKey = true;
    v.key = {key, 0};
  }
  return v;
}

double headingAt(const testbed::TraceTable& trace, double t) { return trace.number(trace.rowAt(t), "heading"); }

TEST(EndToEndViewpoints, BoundKeysGlideToTheirViewpointsAndTheNextCommandStepsOn) {
  Flight flight({true, flightSettings(), {}});
  const std::filesystem::path presets = flight.dataFolder() / L"camera_presets" / L"socata_tb9";
  std::filesystem::create_directories(presets);
  ViewpointFile file;
  file.list(ViewKind::Interior) = {true, {cockpitViewpoint(L"Left", kLeftHeading, VK_F5),
                                          cockpitViewpoint(L"Right", kRightHeading, 0)}};
  ASSERT_TRUE(writeCamFile((presets / L"viewpoints.cam").wstring(), file));
  input::BindingLists bindings = input::BindingLists::defaults();
  ASSERT_TRUE(bindings.addKey(input::kNextCamera, {VK_F7, 0}));
  ASSERT_TRUE(bindings.addKey(input::kSaveViewpoint, {VK_F8, 0}));
  ASSERT_TRUE(input::saveKeysBind((flight.dataFolder() / L"keys.bind").wstring(), bindings));

  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.waitForLogLine("Viewports: aircraft socata_tb9", 10000)) << flight.logText();
  ASSERT_TRUE(flight.waitTraceSeconds(1.5));  // the cockpit has been entered

  // Each glide lasts 1 s; a busy machine may start it a little late.
  const Hold left = flight.holdKeys({kF5}, 0.1);
  ASSERT_TRUE(flight.waitTraceSeconds(2.0));
  const Hold next = flight.holdKeys({kF7}, 0.1);
  ASSERT_TRUE(flight.waitTraceSeconds(2.0));
  // The user turns away from "Right" and keeps the new heading with "Save current viewpoint settings".
  const Hold turn = flight.holdKeys({kShift, kLeftArrow}, 0.5);
  ASSERT_TRUE(flight.waitTraceSeconds(1.5));
  const Hold save = flight.holdKeys({kF8}, 0.1);
  ASSERT_TRUE(flight.waitTraceSeconds(0.5));
  // Back to "Left", and a camera key pressed on the way ends the glide.
  const Hold back = flight.holdKeys({kF5}, 0.1);
  ASSERT_TRUE(flight.waitUntilTraceTime(back.pressedAt + 0.3));
  const Hold interruption = flight.holdKeys({kShift, kLeftArrow}, 0.3);
  ASSERT_TRUE(flight.waitTraceSeconds(1.5));
  const testbed::TraceTable trace = flight.trace();

  EXPECT_EQ(0, headingAt(trace, left.pressedAt - 0.05)) << "the cockpit looked ahead before";
  bool passedBetween = false;
  for (std::size_t row = trace.rowAt(left.pressedAt); row < trace.rowAt(next.pressedAt); ++row) {
    const double heading = trace.number(row, "heading");
    passedBetween = passedBetween || (heading < -1000 && heading > kLeftHeading + 1000);
  }
  EXPECT_TRUE(passedBetween) << "a glide, not a jump";
  EXPECT_EQ(kLeftHeading, headingAt(trace, next.pressedAt - 0.05)) << "it ends on the viewpoint";
  EXPECT_EQ(kRightHeading, headingAt(trace, turn.pressedAt - 0.05)) << "the next viewpoint of the cockpit";
  EXPECT_EQ(0, flight.closeZelto());

  ASSERT_LT(interruption.pressedAt, back.pressedAt + 0.8) << "the key came while the glide ran";
  // The glide and the pan both turn left: from the key on the heading only goes on leftwards (no
  // snap back to where the glide began) and comes to rest short of the viewpoint (no snap to its
  // end). Frame-to-frame steps are not compared: on a busy machine the picture freezes and catches up.
  std::size_t row = trace.rowAt(interruption.pressedAt - 0.05);
  double previous = trace.number(row, "heading");
  for (++row; row < trace.rows(); ++row) {
    const double heading = trace.number(row, "heading");
    ASSERT_LE(heading, previous + 1) << "a jump back at t = " << trace.text(row, "t");
    ASSERT_GT(heading, kLeftHeading) << "the glide went on to its end at t = " << trace.text(row, "t");
    previous = heading;
  }

  const double kept = headingAt(trace, save.pressedAt);
  EXPECT_LT(kept, kRightHeading - 100) << "the camera had turned left";
  const CamFileRead saved = readCamFile((presets / L"viewpoints.cam").wstring());
  ASSERT_EQ(CamReadResult::Read, saved.result);
  const std::vector<Viewpoint>& cockpit = saved.file.list(ViewKind::Interior).viewpoints;
  ASSERT_EQ(2u, cockpit.size());
  EXPECT_NEAR(kLeftHeading, cockpit[0].pose.heading, 1e-6) << "the other viewpoint is untouched";
  EXPECT_NEAR(kept, cockpit[1].pose.heading, 1.0) << "the pose the camera held was saved";
  EXPECT_TRUE(cockpit[0].hasKey) << "the file keeps the key";
}

}  // namespace
}  // namespace zelto::e2e
