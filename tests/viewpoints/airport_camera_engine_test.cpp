// Going to airport cameras through the camera tick: the request for the static view carries
// kind 4, the airport and the row, and the camera echoes them once it took the camera up.
#include <gtest/gtest.h>

#include "camera/camera_engine.h"
#include "tests/camera/fake_ports.h"
#include "viewpoints/airport_viewpoints.h"

namespace zelto {
namespace {

constexpr double kTick = 0.01;

class EngineCamera final : public ViewpointCamera {
 public:
  explicit EngineCamera(camera::CameraEngine& engine) : engine_(engine) {}
  camera::CameraStatus readStatus() const override { return engine_.readStatus(); }
  void requestViewpoint(const camera::ViewpointRef& ref, const CameraPose& pose, camera::Curve curve,
                        camera::Easing easing, double transitionMs, ViewKind kind) override {
    engine_.requestViewpoint(ref, pose, curve, easing, transitionMs, kind);
  }
  void requestViewKind(std::uint32_t kind) override { engine_.requestViewKind(kind); }

 private:
  camera::CameraEngine& engine_;
};

struct AirportCameraEngineTest : ::testing::Test {
  AirportCameraEngineTest() {
    airports::AirportRecord a;
    a.ident = "LJLJ";
    a.latitude = 46.2237;
    a.longitude = 14.4576;
    a.altitude = 388;
    airports::RunwayRecord r;
    r.latitude = a.latitude;
    r.longitude = a.longitude;
    r.altitude = 388;
    r.length = 3300;
    r.width = 45;
    r.heading = 0;  // north-south, so that the ends differ in latitude only
    r.primaryNumber = 36;
    r.secondaryNumber = 18;
    r.flags = 0x04;
    a.runways = {r};
    db.merge(a);
    sim.aircraft = {true, true, {46.2237, 14.4576, 388}, 0.0, 0.0, 0.1};
  }
  void ticksFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kTick + 0.5); ++i) {
      engine.tick(counter, counter == 0, false, kTick);
      counter += 100;
    }
  }

  airports::AirportDatabase db;
  camera::testing::FakeSimulator sim;
  camera::testing::FakeInput input;
  camera::CameraEngine engine{sim, input};
  EngineCamera port{engine};
  AirportViewpoints panel{port, engine.runwayList()};
  std::int64_t counter = 0;
};

TEST_F(AirportCameraEngineTest, ACameraIsTakenUpOnEnteringThenGlidedToAndEchoed) {
  panel.refresh(&db, {{0, 0}}, true, true);
  ASSERT_EQ(panel.cameras().size(), 3u);
  std::uint32_t seen = 0;
  std::vector<camera::RunwayRecord> handed;
  ASSERT_TRUE(engine.runwayList().copyIfChanged(seen, handed));
  EXPECT_EQ(handed.size(), 1u);

  ticksFor(0.05);  // cockpit view
  panel.goToAirportCamera(1);  // "Runway 36": a change of view kind
  ticksFor(0.05);
  ASSERT_EQ(sim.modeWrites, std::vector<std::uint32_t>{3});
  sim.view.viewMode = 3;
  sim.view.viewAddress = 0x3000;
  ticksFor(0.05);
  camera::CameraStatus status = engine.readStatus();
  EXPECT_EQ(status.enteredKind, 4u);
  EXPECT_EQ(status.enteredRef[0], 0u);
  EXPECT_EQ(status.enteredRef[1], 1u);
  EXPECT_EQ(panel.currentAirportCamera(status), 1u);
  EXPECT_EQ(status.pose.anchorLatitudeDeg, panel.cameras()[1].pose.anchorLatitudeDeg);
  EXPECT_EQ(status.pose.heading, 0) << "looking north, down the runway";

  panel.goToAirportCamera(2);  // the other end, within the static view: a glide of a second
  ticksFor(0.5);
  status = engine.readStatus();
  EXPECT_EQ(status.busy, 1);
  EXPECT_EQ(panel.currentAirportCamera(status), 2u) << "echoed as soon as the camera sets out";
  ticksFor(0.6);
  status = engine.readStatus();
  EXPECT_EQ(status.busy, 0);
  // 3300 m north of the first end's eye, which stays the anchor.
  EXPECT_NEAR(status.pose.offsetZ / 256, 3300, 0.01);
  EXPECT_NEAR(status.pose.offsetX, 0, 1e-6);
  EXPECT_NEAR(std::fabs(status.pose.heading), 32768, 1e-6) << "looking south";
}

}  // namespace
}  // namespace zelto
