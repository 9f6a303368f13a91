// Zelto's main window in this process, over a camera engine on a stand-in simulator: what the
// window does between its status ticks. The one-shot commands (WM_APP+1) and the viewpoint keys
// (WM_APP+2) change what the viewpoints page shows behind its back; the window shows the page
// again on a short timer of its own, without waiting for the next status tick.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/head_tracking_win32.h"
#include "app/main_window_win32.h"
#include "app/settings.h"
#include "input/commands.h"
#include "input/hooks_win32.h"
#include "tests/camera/fake_ports.h"
#include "tests/support/gdiplus_win32.h"
#include "tests/support/message_pump_win32.h"
#include "tests/support/temp_folder.h"
#include "ui/pages/main_layer.h"
#include "ui/pages/viewpoints_page.h"
#include "viewpoints/cam_file.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;
using test::pumpUntil;

constexpr UINT_PTR kStatusTimer = 1;
constexpr wchar_t kAircraft[] = L"test_aircraft";

// The simulator flying with the module active.
struct FlyingLink final : LinkReportSource {
  LinkReport linkReport() override { return {4, 4}; }
  std::wstring simulatorFolder() override { return {}; }
};

double secondsPerCount() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1.0 / static_cast<double>(frequency.QuadPart);
}

Viewpoint cockpitViewpoint(const wchar_t* name, std::optional<std::uint16_t> key) {
  Viewpoint v = makeViewpoint(ViewKind::Interior);
  v.name = name;
  v.pose.zoom = 64;  // a record without a zoom is not a viewpoint
  if (key) {
    v.hasKey = true;
    v.key = {*key, 0};
  }
  return v;
}

class MainWindowTest : public TempFolderTest {
 protected:
  static void SetUpTestSuite() { test::startGdiplus(); }
  static void TearDownTestSuite() { test::stopGdiplus(); }

  // The aircraft's two cockpit viewpoints, "Right" on F5; nothing that goes online or asks.
  void SetUp() override {
    TempFolderTest::SetUp();
    const fs::path& data = folder_;
    fs::create_directories(data / L"camera_presets" / kAircraft);
    ViewpointFile file;
    file.list(ViewKind::Interior) = {true, {cockpitViewpoint(L"Left", std::nullopt), cockpitViewpoint(L"Right", VK_F5)}};
    ASSERT_TRUE(writeCamFile((data / L"camera_presets" / kAircraft / L"viewpoints.cam").wstring(), file));
    SettingsFlags settings = defaultSettings();
    settings[Setting::CheckForUpdates] = false;
    settings[Setting::AskBeforeClosing] = false;
    settings[Setting::LaunchWithFs] = false;
    ASSERT_TRUE(saveSettings((data / L"settings.dat").wstring(), settings));
    SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", data.wstring().c_str());

    AircraftIdentity identity;
    identity.name = kAircraft;
    simulator_.aircraftIdentity = identity;
    simulator_.aircraft.valid = true;
    LARGE_INTEGER now;
    for (int i = 0; i < 100; ++i) {  // the flight comes up and the aircraft is identified
      QueryPerformanceCounter(&now);
      engine_.tick(now.QuadPart, i % 10 == 0, false, 0.01);
    }
    ASSERT_TRUE(engine_.readAircraft().has_value());

    DWORD error = 0;
    ASSERT_TRUE(window_.create(SW_SHOWNOACTIVATE, error)) << error;
    const auto* layer = dynamic_cast<ui::MainLayer*>(window_.topLayer());
    ASSERT_NE(layer, nullptr);
    page_ = dynamic_cast<ui::ViewportsPage*>(layer->page(ui::PageId::Viewpoints));
    ASSERT_NE(page_, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return cockpit().items() == std::vector<std::wstring>{L"Left", L"Right"}; }))
        << "the status tick shows the aircraft's viewpoints";
    // From here on only the window's own refresh can show a change.
    ASSERT_TRUE(KillTimer(window_.handle(), kStatusTimer));
  }

  void TearDown() override {
    if (window_.handle()) DestroyWindow(window_.handle());
    SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", nullptr);
    TempFolderTest::TearDown();
  }

  ui::ActionList& cockpit() { return page_->presets().list(ViewKind::Interior); }

  // The viewpoint the keyboard hook posts for F5, from the bindings the window gave the hooks.
  std::uint32_t viewpointOnF5() {
    const input::TriggerResult result = hooks_.table().resolve(VK_F5, 0, input::kModeAll);
    return result.viewpoints.size() == 1 ? result.viewpoints[0] : 0;
  }

  camera::testing::FakeSimulator simulator_;
  camera::testing::FakeInput cameraInput_;
  camera::CameraEngine engine_{simulator_, cameraInput_, secondsPerCount()};
  input::InputExchange exchange_;
  input::Win32HookSystem hookSystem_;
  input::HookState hooks_{exchange_, hookSystem_};
  input::ControllerInput controllers_;
  FlyingLink link_;
  HeadTracking headTracking_{engine_};
  MainWindow window_{GetModuleHandleW(nullptr), engine_, exchange_, hooks_, controllers_, link_, headTracking_};
  ui::ViewportsPage* page_ = nullptr;
};

TEST_F(MainWindowTest, TheViewpointsPageFollowsCommandsAndViewpointKeysBetweenStatusTicks) {
  ASSERT_EQ(cockpit().selected(), -1) << "nothing selected yet";
  const std::uint32_t right = viewpointOnF5();
  ASSERT_NE(right, 0u) << "the window handed the viewpoint keys to the hooks";
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
    int row;
  } cases[] = {
      {"the interior viewpoint command (WM_APP+1)", input::kCommandMessage, input::kInteriorViewpoint, 0},
      {"the key of 'Right' (WM_APP+2)", input::kViewpointMessage, right, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PostMessageW(window_.handle(), c.message, c.wParam, 0));
    EXPECT_TRUE(pumpUntil([&] { return cockpit().selected() == c.row; })) << cockpit().selected();
  }
}

}  // namespace
}  // namespace zelto
