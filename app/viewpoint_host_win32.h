// The viewpoints inside the program's window: the store of the loaded aircraft's and the static
// viewpoints, the operations on them, and what links them to the camera engine, the input side
// and the user. The main window feeds it its status ticks, the one-shot commands (WM_APP+1) and
// the viewpoint keys (WM_APP+2).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "airports/airport_reading.h"
#include "airports/scenery_files.h"
#include "app/status_line.h"
#include "camera/camera_engine.h"
#include "input/controller_input.h"
#include "input/hook_state.h"
#include "ui/pages/keybinds_editor.h"
#include "ui/pages/store_page_models.h"
#include "ui/pages/file_dialogs_win32.h"
#include "ui/pages/viewpoint_dialogs.h"
#include "ui/pages/viewpoints_page_source.h"
#include "viewpoints/airport_viewpoints.h"
#include "viewpoints/viewpoint_operations.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto {

class ViewpointHost {
 public:
  ViewpointHost(camera::CameraEngine& camera, input::HookState& hooks, input::ControllerInput& controllers);
  ViewpointHost(const ViewpointHost&) = delete;
  ViewpointHost& operator=(const ViewpointHost&) = delete;

  // Once the window exists: reads the static viewpoints. Without a data folder nothing is stored.
  void start(HWND window, const std::optional<std::wstring>& dataFolder);
  // Every status tick: follows the aircraft and the link, writes what waits to be written.
  void statusTick(const LinkReport& link);
  void runCommand(std::uint32_t command);
  void goToViewpoint(std::uint32_t viewpointId);
  // The window closes: what waits is written.
  void stop();

  // The controller thread's bindings: the command lists and the viewpoints' buttons.
  input::ControllerBindings controllerBindings(const input::BindingLists& lists) const;
  // The viewpoints with a key or a button, for the key bindings page.
  std::vector<ui::ViewpointTriggerUse> viewpointTriggers() const {
    return store_ ? ui::viewpointTriggerUses(*store_) : std::vector<ui::ViewpointTriggerUse>{};
  }

  // The camera and effects pages' models over the store, once started.
  ui::CameraPageModel* cameraPageModel() { return cameraModel_ ? &*cameraModel_ : nullptr; }
  ui::EffectsPageModel* effectsPageModel() { return effectsModel_ ? &*effectsModel_ : nullptr; }
  // The viewpoints page's model, once started.
  ui::ViewportsModel* viewportsPageModel() { return pageSource_ ? &*pageSource_ : nullptr; }
  // The viewpoint dialogs from now on run in the window that shows the page.
  void useWindowDialogs(ui::WidgetHost& host, ui::CaptureInput& capture);

 private:
  // Forwards to the camera engine.
  class Camera final : public ViewpointCamera, public CameraSettingsPort {
   public:
    explicit Camera(camera::CameraEngine& engine) : engine_(engine) {}
    camera::CameraStatus readStatus() const override { return engine_.readStatus(); }
    void requestViewpoint(const camera::ViewpointRef& ref, const CameraPose& pose, camera::Curve curve,
                          camera::Easing easing, double transitionMs, ViewKind kind) override {
      engine_.requestViewpoint(ref, pose, curve, easing, transitionMs, kind);
    }
    void requestViewKind(std::uint32_t kind) override { engine_.requestViewKind(kind); }
    CameraSettings readCameraSettings() const override { return engine_.readCameraSettings(); }
    void setCameraSettings(const CameraSettings& settings) override { engine_.setCameraSettings(settings); }

   private:
    camera::CameraEngine& engine_;
  };

  // The dialogs in the window once it shows the page; before that only message boxes, and every
  // other dialog reads as cancelled.
  class Dialogs final : public ViewpointDialogs {
   public:
    HWND window = nullptr;
    ui::SystemFileDialogs files;
    std::optional<ui::ToolkitViewpointDialogs> inWindow;
    void show(const std::wstring& text) override;
    bool askYesNo(const std::wstring& question) override;
    std::optional<std::wstring> askName(unsigned titleId, const std::wstring& current) override {
      return inWindow ? inWindow->askName(titleId, current) : std::nullopt;
    }
    std::optional<ViewpointTrigger> askTrigger(const std::wstring& name) override {
      return inWindow ? inWindow->askTrigger(name) : std::nullopt;
    }
    std::optional<ViewpointGlide> askGlide(const Viewpoint& viewpoint) override {
      return inWindow ? inWindow->askGlide(viewpoint) : std::nullopt;
    }
    ImportMode askImportMode(const std::wstring& question) override {
      return inWindow ? inWindow->askImportMode(question) : ImportMode::Cancel;
    }
    std::optional<std::wstring> askSavePath(const FileDialogRequest& request) override {
      return files.askSavePath(request);
    }
    std::optional<std::wstring> askOpenPath(const FileDialogRequest& request) override {
      return files.askOpenPath(request);
    }
  };

  void followAircraft();
  // Reads the scenery once the simulator's folder is known, then follows the airports near the
  // aircraft (their cameras, and their runways for the camera engine).
  void followAirports(const ViewpointSurroundings& surroundings);
  // Hands the viewpoints' keys to the hooks and their buttons to the controller thread when they changed.
  void publishBindings();
  // Hands the camera the levels that apply now when they changed.
  void publishEffectLevels();
  // Hands the camera the viewpoint selected for each view kind when it changed.
  void publishSelection();

  camera::CameraEngine& engine_;
  input::HookState& hooks_;
  input::ControllerInput& controllers_;
  Camera camera_;
  Dialogs dialogs_;
  std::wstring dataFolder_;  // empty: none, and no airports either (they need the cache's folder)
  std::unique_ptr<airports::SceneryFileSystem> sceneryFiles_ = airports::makeSystemSceneryFiles();
  airports::AirportReading airportReading_{*sceneryFiles_};
  AirportViewpoints airports_;
  std::optional<ViewpointStore> store_;
  std::optional<ViewpointOperations> operations_;
  std::optional<ui::ViewportsPageSource> pageSource_;
  std::optional<std::wstring> aircraftShown_;  // the aircraft the store holds (empty name: none)
  std::vector<input::ViewpointKeyBinding> keysPublished_;
  std::vector<input::ViewpointButtonBinding> buttonsPublished_;
  std::optional<camera::EffectLevelsRecord> levelsPublished_;
  std::optional<camera::ViewpointSelection> selectionPublished_;
  std::optional<ui::StoreCameraModel> cameraModel_;
  std::optional<ui::StoreEffectsModel> effectsModel_;
};

}  // namespace zelto
