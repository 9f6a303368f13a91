// What the viewpoint operations talk to: the camera engine (its status, the view requests), the
// airport cameras of the static view, and the user (dialogs and message boxes). The program
// puts the camera engine and its windows behind these; tests script them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera_records.h"
#include "input/bindings.h"
#include "viewpoints/viewpoint.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto {

class ViewpointCamera {
 public:
  virtual camera::CameraStatus readStatus() const = 0;
  virtual void requestViewpoint(const camera::ViewpointRef& ref, const CameraPose& pose, camera::Curve curve,
                                camera::Easing easing, double transitionMs, ViewKind kind) = 0;
  // Switch the simulator to a view kind without naming a viewpoint.
  virtual void requestViewKind(std::uint32_t kind) = 0;

 protected:
  ~ViewpointCamera() = default;
};

// The cameras of the selected nearby airport, reached by the view-kind commands as kind 4.
class AirportCameraSteps {
 public:
  // 0 while they cannot be used (no airport near, not flying, the module not active).
  virtual std::size_t airportCameraCount() const = 0;
  // The row of the airport camera the camera last took up, if it belongs to the selected airport.
  virtual std::optional<std::size_t> currentAirportCamera(const camera::CameraStatus& status) const = 0;
  virtual void goToAirportCamera(std::size_t row) = 0;

 protected:
  ~AirportCameraSteps() = default;
};

// A key, mouse button, wheel turn or controller button picked in the key dialog.
struct ViewpointTrigger {
  bool isButton = false;
  input::KeyBinding key;
  input::ButtonBinding button;
  std::wstring displayName;  // as the bindings page shows it
};

struct ViewpointGlide {
  std::uint32_t curve = kDefaultCurve;
  std::uint32_t easing = kDefaultEasing;
  double transitionMs = kDefaultTransitionMs;
  friend bool operator==(const ViewpointGlide&, const ViewpointGlide&) = default;
};

enum class ImportMode { Cancel, Add, Replace };

struct FileFilter {
  std::wstring text;     // "Zelto viewpoints (*.cam)"
  std::wstring pattern;  // "*.cam"
};

struct FileDialogRequest {
  std::wstring title;
  std::vector<FileFilter> filters;
  std::wstring proposedName;  // empty: none
};

// Every dialog is modal: the operations wait for the answer, then check that what they work on
// is still there. Messages (show) are information boxes titled with the program's name.
class ViewpointDialogs : public ViewpointMessages {
 public:
  // The name dialog titled with string `titleId`; it refuses empty names itself. Nothing: cancelled.
  virtual std::optional<std::wstring> askName(unsigned titleId, const std::wstring& current) = 0;
  virtual bool askYesNo(const std::wstring& question) = 0;
  // The key dialog for the viewpoint named `viewpointName`. Nothing: cancelled.
  virtual std::optional<ViewpointTrigger> askTrigger(const std::wstring& viewpointName) = 0;
  // The curves dialog. Nothing: cancelled.
  virtual std::optional<ViewpointGlide> askGlide(const Viewpoint& viewpoint) = 0;
  // Add or Replace for an import into an aircraft that has viewpoints already.
  virtual ImportMode askImportMode(const std::wstring& question) = 0;
  virtual std::optional<std::wstring> askSavePath(const FileDialogRequest& request) = 0;
  virtual std::optional<std::wstring> askOpenPath(const FileDialogRequest& request) = 0;
};

}  // namespace zelto
