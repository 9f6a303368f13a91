// The program's top-level window, drawn with the widget toolkit: the pages under their selector,
// the status line, and the reactions to what the other threads report. It loads the settings and
// the key bindings, keeps the log switched as "write logs" says and, on its 250 ms status tick,
// refreshes the pages, keeps the simulator's launch marker in line with "launch with FS" and
// applies the missing-module rule. Closing while the simulator runs is asked about.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/head_tracking_win32.h"
#include "app/keybinds_host_win32.h"
#include "app/launch_marker.h"
#include "app/main_window_rules.h"
#include "app/settings.h"
#include "app/status_line.h"
#include "app/tray_icon_win32.h"
#include "app/update_check_thread_win32.h"
#include "app/update_flow.h"
#include "app/viewpoint_host_win32.h"
#include "camera/camera_engine.h"
#include "input/controller_input.h"
#include "input/hook_state.h"
#include "input/input_exchange.h"
#include "input/keys_bind.h"
#include "ui/dialogs.h"
#include "ui/pages/camera_page.h"
#include "ui/pages/effects_page.h"
#include "ui/pages/keybinds_page.h"
#include "ui/pages/main_layer.h"
#include "ui/pages/settings_page.h"
#include "ui/pages/viewpoints_page.h"
#include "ui/widget_window_win32.h"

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

class MainWindow : public ui::WidgetWindow,
                   private ui::WidgetListener,
                   private ui::KeyBindingsOwner,
                   private ui::SettingsPageOwner,
                   private UpdateFlowPort {
 public:
  MainWindow(HINSTANCE instance, camera::CameraEngine& camera, input::InputExchange& exchange,
             input::HookState& hooks, input::ControllerInput& controllers, LinkReportSource& link,
             HeadTracking& headTracking);
  ~MainWindow() override;

  // Creates and shows the window. False with the system error when the window cannot be made.
  bool create(int showCommand, DWORD& systemError);
  const SettingsFlags& settingsFlags() const { return settingsFlags_; }

  // A modal error message in the window.
  void showError(const std::wstring& text) override;
  // A close request that came while a modal layer ran is handled once it has ended.
  int runModal(ui::Layer& layer) override;

 protected:
  bool messageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool closeRequested() override;
  void destroyed() override;

 private:
  static constexpr UINT_PTR kStatusTimer = 1;
  static constexpr UINT kStatusTickMs = 250;
  static constexpr UINT_PTR kViewpointRefreshTimer = 2;
  static constexpr UINT kViewpointRefreshMs = 20;
  static constexpr UINT kClickMessage = WM_APP + 3;
  static constexpr UINT kTrayMessage = WM_APP + 4;
  static constexpr UINT kUpdateCheckedMessage = WM_APP + 5;

  void buildPages();
  // The pages over the viewpoints' store, once it exists.
  void buildStorePages();
  SettingsLoad loadSettingsFile();
  input::KeysBindStatus loadBindings();
  // The key bindings page over the master table, once keys.bind is loaded.
  void buildKeybindsPage();
  // KeyBindingsOwner: the key bindings page's requests, carried out by the editor over the
  // master table with the page's dialogs.
  void addBinding(int row) override { keybindsEditor_->addBinding(row); }
  void removeBinding(int row) override { keybindsEditor_->removeBinding(row); }
  void editAxisSettings(int row) override { keybindsEditor_->editAxisSettings(row); }
  void resetBindingsToDefaults() override { keybindsEditor_->resetBindingsToDefaults(); }
  void applySettings();
  // SettingsPageOwner: the user changed a setting: log, apply and save.
  void settingsChanged(const SettingsFlags& next) override;
  void switchLogging(bool on);
  // headtrack.txt, or the defaults (head tracking off) when it is missing or damaged.
  void loadHeadTracking();
  // SettingsPageOwner: the user changed a head-tracking choice: log, apply and save.
  void headTrackingChanged(const headtrack::HeadTrackSettings& next) override;
  void saveHeadTracking();
  std::wstring headTrackPath() const;
  void statusTick();
  // A one-shot command or a viewpoint key changed what the viewpoints page shows.
  void viewpointsChanged();
  void viewpointRefreshDue();
  void applyMissingModuleRule(const LinkReport& link);
  void setIcons();
  void writeLayoutFile() const;
  static std::optional<ui::PageId> injectedStartPage();
  // Brings the window back from the tray or the taskbar, to the front.
  void restore();
  void minimiseToTray();
  void playClick();
  void startUpdateCheck();

  // UpdateFlowPort (main_window_update_win32.cpp).
  void log(const std::string& line) override;
  void restoreWindow() override { restore(); }
  bool askYesNo(const std::wstring& question) override;
  void showInformation(const std::wstring& text) override;
  bool updaterPresent() override;
  bool simulatorRunning() override;
  bool closeSimulator() override;
  std::uint32_t startUpdater() override;
  void closeWindow() override;
  std::wstring updaterPath() const;
  void windowDestroying();
  ui::DialogResult showMessage(ui::MessageKind kind, const std::wstring& text);

  HINSTANCE instance_;
  camera::CameraEngine& camera_;
  input::InputExchange& exchange_;
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  LinkReportSource& link_;
  HeadTracking& headTracking_;
  headtrack::HeadTrackSettings headTrack_;
  bool headTrackDamaged_ = false;  // kept aside before the first save replaces it
  std::optional<std::wstring> dataFolder_;
  std::wstring programPath_;
  SettingsFlags settingsFlags_ = defaultSettings();
  LaunchMarkerUpkeep launchMarker_;
  MissingModuleRule missingModule_;
  DeferredViewpointRefresh viewpointRefresh_;
  bool closeConfirmed_ = false;
  bool closeWaiting_ = false;  // a close request came during a modal run
  HICON largeIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  UINT taskbarCreatedMessage_ = 0;
  TrayIcon tray_;
  UpdateCheckThread updateCheck_;  // waited for when the window object goes
  ViewpointHost viewpoints_;
  // The hooks' capture for the dialogs that wait for a key, a button or an axis.
  HookCaptureInput capture_;
  KeybindsHost keybinds_;
  std::optional<ui::KeybindsEditor> keybindsEditor_;  // once the key bindings page exists
  ui::MainLayer layer_;
  ui::SettingsPage* settingsPage_ = nullptr;
  ui::ViewportsPage* viewportsPage_ = nullptr;
  ui::CameraPage* cameraPage_ = nullptr;
  ui::EffectsPage* effectsPage_ = nullptr;
  ui::KeybindsPage* keybindsPage_ = nullptr;
};

}  // namespace zelto
