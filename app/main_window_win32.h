// The program's top-level window: it loads the settings and the key bindings, keeps the log
// switched as "write logs" says, shows the status line and, on its 250 ms status tick, keeps the simulator's launch
// marker in line with "launch with FS". Until the settings page exists, a Settings menu switches the
// thirteen settings. The pages and the tray join it later.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/launch_marker.h"
#include "app/main_window_commands.h"
#include "app/settings.h"
#include "app/status_line.h"
#include "app/viewpoint_host_win32.h"
#include "camera/camera_engine.h"
#include "input/controller_input.h"
#include "input/hook_state.h"
#include "input/keys_bind.h"
#include "input/input_exchange.h"

namespace zelto {

// The simulator link's state as the status tick copies it.
class LinkReportSource {
 public:
  virtual LinkReport linkReport() = 0;
  // The simulator's folder, empty while unknown.
  virtual std::wstring simulatorFolder() = 0;

 protected:
  ~LinkReportSource() = default;
};

class MainWindow {
 public:
  MainWindow(HINSTANCE instance, camera::CameraEngine& camera, input::InputExchange& exchange,
             input::HookState& hooks, input::ControllerInput& controllers, LinkReportSource& link);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  // Creates and shows the window. False with the system error when the window cannot be made.
  bool create(int showCommand, DWORD& systemError);
  HWND handle() const { return window_; }
  const SettingsFlags& settingsFlags() const { return settingsFlags_; }

  // A modal error box owned by the window.
  void showError(const std::wstring& text);

 private:
  static constexpr UINT_PTR kStatusTimer = 1;
  static constexpr UINT kStatusTickMs = 250;

  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
  SettingsLoad loadSettingsFile();
  input::KeysBindStatus loadBindings();
  void applySettings();
  // The user changed settings: log, apply and save them.
  void changeSettings(const SettingsFlags& next);
  HMENU buildSettingsMenu() const;
  void checkSettingsMenu();
  void switchLogging(bool on);
  void statusTick();
  void paint();
  void showMessage(unsigned textId, UINT icon);

  HINSTANCE instance_;
  camera::CameraEngine& camera_;
  input::InputExchange& exchange_;
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  LinkReportSource& link_;
  ATOM windowClass_ = 0;
  HWND window_ = nullptr;
  std::optional<std::wstring> dataFolder_;
  std::wstring programPath_;
  SettingsFlags settingsFlags_ = defaultSettings();
  std::wstring statusText_;
  LaunchMarkerUpkeep launchMarker_;
  ViewpointHost viewpoints_;
};

}  // namespace zelto
