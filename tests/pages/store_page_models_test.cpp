// The pages' models over the real store: camera settings reach the camera's copy and the
// aircraft's file, effect levels reach the selected viewpoint or the aircraft, the file and the
// camera; a file that cannot be written is reported once, as the store does.
#include "ui/pages/store_page_models.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "tests/pages/page_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "ui/keys.h"
#include "viewpoints/effect_levels_record.h"

namespace zelto::ui {
namespace {

struct FakeCamera final : CameraSettingsPort {
  CameraSettings settings = defaultCameraSettings();
  CameraSettings readCameraSettings() const override { return settings; }
  void setCameraSettings(const CameraSettings& s) override { settings = s; }
};

struct RecordedMessages final : ViewpointMessages {
  std::vector<std::string> shown;
  void show(const std::wstring& text) override { shown.push_back(toUtf8(text)); }
};

class StorePageModelsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    store.emplace(folder_.wstring(), [](const std::wstring& p) {
      std::filesystem::create_directories(p);
      return true;
    }, camera, messages);
    AircraftIdentity plane;
    plane.name = L"plane";
    store->loadAircraft(plane);
    Viewpoint wing = makeViewpoint(ViewKind::Exterior);
    wing.name = L"Wing tip";
    wing.pose.zoom = 64;
    wing.id = store->nextId();
    store->viewpoints(ViewKind::Exterior).push_back(wing);
  }
  std::filesystem::path file() const { return folder_ / "camera_presets" / "plane" / "viewpoints.cam"; }
  ViewpointFile saved() const { return readCamFile(file().wstring()).file; }
  void inView(ViewKind view, ViewKind entered = ViewKind::None, std::uint32_t id = 0) {
    status.viewKind = static_cast<std::uint32_t>(view);
    status.enteredKind = static_cast<std::uint32_t>(entered);
    status.enteredRef[0] = id;
  }

  test::LogCapture log;
  FakeCamera camera;
  RecordedMessages messages;
  std::optional<ViewpointStore> store;
  camera::CameraStatus status;
  int published = 0;
};

TEST_F(StorePageModelsTest, CameraSettingsReachTheCameraAndTheFileAndAFailedSaveIsToldOnce) {
  StoreCameraModel model(*store);
  testing::PageFixture<CameraPage> f(model);
  f.press(f.page->row(CameraParameter::PanSpeed).slider(), keys::kRight);  // 6 to 7 deg/s
  EXPECT_EQ(camera.settings.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed], 7);
  EXPECT_TRUE(store->aircraftDirty());
  store->flush();  // the main window's next tick
  EXPECT_EQ(saved().settings, camera.settings);

  std::filesystem::create_directories(file().string() + ".tmp");  // the next write cannot go through
  f.press(f.page->row(CameraParameter::PanSpeed).slider(), keys::kRight);
  f.press(f.page->row(CameraParameter::PanSpeed).slider(), keys::kRight);
  store->flush();
  store->flush();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "Zelto could not save " + toUtf8(file().wstring()) + ".");
  // The camera keeps what the user chose; the page shows it.
  EXPECT_EQ(camera.settings.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed], 9);
  EXPECT_EQ(f.page->row(CameraParameter::PanSpeed).valueText(), L"9\u00B0/s");
}

TEST_F(StorePageModelsTest, EffectLevelsGoToTheSelectedViewpointOrTheAircraft) {
  StoreEffectsModel model(*store, [this] { return status; }, [this] { ++published; });
  const std::uint32_t wing = store->viewpoints(ViewKind::Exterior)[0].id;

  inView(ViewKind::Exterior, ViewKind::Exterior, wing);
  EffectsTarget target = model.effectsTarget();
  EXPECT_EQ(target.viewpointId, wing);
  EXPECT_EQ(target.viewpointName, L"Wing tip");
  target.levels[Effect::GazeHold] = 0;
  model.storeEffectLevels(target);
  EXPECT_EQ(store->viewpoints(ViewKind::Exterior)[0].effects[Effect::GazeHold], 0);
  EXPECT_EQ(store->aircraftLevels()[1], defaultEffectLevels(ViewKind::Exterior));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(effectLevelsRecord(*store, status).selected[1].levels[Effect::GazeHold], 0);  // what the camera gets

  // The interior with the exterior's viewpoint entered last: the aircraft's interior levels.
  inView(ViewKind::Interior, ViewKind::Exterior, wing);
  target = model.effectsTarget();
  EXPECT_EQ(target.viewpointId, 0u);
  target.levels[Effect::Turbulence] = 0;
  model.storeEffectLevels(target);
  EXPECT_EQ(store->aircraftLevels()[0][Effect::Turbulence], 0);

  // A target that is no longer the one in use is not stored.
  EffectsTarget stale = target;
  stale.levels[Effect::Inertia] = 3;
  inView(ViewKind::Exterior, ViewKind::Exterior, wing);
  model.storeEffectLevels(stale);
  EXPECT_NE(store->aircraftLevels()[0][Effect::Inertia], 3);
  EXPECT_EQ(published, 2);

  store->flush();
  const ViewpointFile file = saved();
  EXPECT_EQ(file.levels[0][Effect::Turbulence], 0);
  EXPECT_EQ(file.list(ViewKind::Exterior).viewpoints[0].effects[Effect::GazeHold], 0);
}

TEST_F(StorePageModelsTest, NoEffectsInTheStaticViewOrWithoutAView) {
  StoreEffectsModel model(*store, [this] { return status; }, [this] { ++published; });
  for (ViewKind view : {ViewKind::Static, ViewKind::None}) {
    inView(view);
    const EffectsTarget target = model.effectsTarget();
    EXPECT_EQ(target.kind, ViewKind::None);
    model.storeEffectLevels(target);
  }
  EXPECT_EQ(published, 0);
  EXPECT_FALSE(store->aircraftDirty());
}

}  // namespace
}  // namespace zelto::ui
