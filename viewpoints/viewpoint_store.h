// The viewpoints panel's data: the loaded aircraft's interior and exterior viewpoints, camera
// settings and effect levels (camera_presets\<aircraft>\viewpoints.cam), and the static
// viewpoints shared by all aircraft (static_viewpoints.cam). Owned by the user interface thread.
//
// A file that could not be read is never written over: saving stays off for it until the
// aircraft is loaded again (viewpoints) or the program restarts (static list).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simlink/aircraft_traits.h"
#include "viewpoints/cam_file.h"
#include "viewpoints/viewpoint.h"

namespace zelto {

// Where the viewpoints' messages go: a message box in the program, a record in tests.
class ViewpointMessages {
 public:
  virtual ~ViewpointMessages() = default;
  virtual void show(const std::wstring& text) = 0;
};

// Logs "Viewports: <text>" and shows the text.
void tellViewpointMessage(ViewpointMessages& messages, const std::wstring& text);

// The camera thread's copy of the camera settings, read and replaced under its lock.
class CameraSettingsPort {
 public:
  virtual ~CameraSettingsPort() = default;
  virtual CameraSettings readCameraSettings() const = 0;
  virtual void setCameraSettings(const CameraSettings& settings) = 0;
};

class ViewpointStore {
 public:
  using FolderMaker = std::function<bool(const std::wstring& path)>;

  // `dataFolder` empty: there is none, and nothing is read or saved.
  ViewpointStore(std::wstring dataFolder, FolderMaker makeFolder, CameraSettingsPort& camera,
                 ViewpointMessages& messages);

  void loadStatic();
  void loadAircraft(const std::optional<AircraftIdentity>& aircraft);
  void unloadAircraft();
  bool saveAircraft();
  bool saveStatic();
  // What saveAircraft writes: the lists, the camera thread's current settings, the levels.
  ViewpointFile aircraftFileImage() const;
  // The camera thread's settings, read and replaced under its lock.
  CameraSettings cameraSettings() const { return camera_.readCameraSettings(); }
  void setCameraSettings(const CameraSettings& settings) { camera_.setCameraSettings(settings); }

  // Changes of the aircraft's data wait for the next flush (timer ticks, unloading, closing).
  void markAircraftDirty() { aircraftDirty_ = true; }
  void flush();

  const std::wstring& aircraftName() const { return aircraftName_; }
  bool aircraftLoaded() const { return aircraftLoaded_; }
  std::vector<Viewpoint>& viewpoints(ViewKind kind) { return lists_[viewKindIndex(kind)]; }
  const std::vector<Viewpoint>& viewpoints(ViewKind kind) const { return lists_[viewKindIndex(kind)]; }
  AircraftEffectLevels& aircraftLevels() { return levels_; }
  const AircraftEffectLevels& aircraftLevels() const { return levels_; }
  bool aircraftSavingAllowed() const { return aircraftSavingAllowed_; }
  bool staticSavingAllowed() const { return staticSavingAllowed_; }
  bool aircraftDirty() const { return aircraftDirty_; }
  const std::wstring& presetFolder() const { return presetFolder_; }
  const std::wstring& staticPath() const { return staticPath_; }
  std::uint32_t nextId() { return ++idCounter_; }

 private:
  void report(unsigned messageId, const std::wstring& argument = {});
  void takeSettings(const ViewpointFile& file);
  void assignIds(ViewKind kind);
  std::wstring aircraftFile() const;

  std::wstring dataFolder_;
  FolderMaker makeFolder_;
  CameraSettingsPort& camera_;
  ViewpointMessages& messages_;

  std::wstring aircraftName_;
  bool aircraftLoaded_ = false;
  std::vector<Viewpoint> lists_[kViewKindCount];
  AircraftEffectLevels levels_ = defaultAircraftEffectLevels();
  std::wstring presetFolder_;
  std::wstring staticPath_;
  std::uint32_t idCounter_ = 0;
  bool aircraftSavingAllowed_ = false;
  bool staticSavingAllowed_ = false;
  bool aircraftDirty_ = false;
  // Files that failed to be read: refused by the saves whatever asks for them.
  bool aircraftFileUnreadable_ = false;
  bool staticFileUnreadable_ = false;
};

}  // namespace zelto
