// The records the user interface and the camera thread exchange: a view request one way, the
// camera's status the other. Each is 128 bytes, copied whole under its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "camera/transitions.h"
#include "common/camera_types.h"

namespace zelto::camera {

// Which viewpoint a request names: [0] its kind (1 to 3, or 4 for an airport camera), then the
// viewpoint's identity. Echoed back so that the user interface can mark it.
using ViewpointRef = std::uint32_t[4];

struct ViewRequest {
  std::uint32_t sequence = 0;  // incremented by every request
  std::uint8_t kindOnly = 0;   // 1: switch to a view kind, no viewpoint given
  CameraPose pose;
  std::uint32_t curve = 0;
  std::uint32_t easing = 0;
  double transitionMs = 0;
  std::uint32_t viewKind = 0;  // the view kind the request is for
  std::uint32_t viewpointRef[4] = {};
};
static_assert(sizeof(ViewRequest) == 128);
static_assert(offsetof(ViewRequest, pose) == 8);
static_assert(offsetof(ViewRequest, viewpointRef) == 108);

struct CameraStatus {
  std::uint32_t viewKind = 0;
  CameraPose pose;  // the rig's pose; for static views with the anchor
  std::uint32_t enteredKind = 0;  // the viewpoint the camera last took up
  std::uint32_t enteredRef[3] = {};
  std::uint8_t busy = 0;  // a glide runs or a view is being entered
  std::uint32_t pendingRef[4] = {};  // a request waiting for the simulator to change its view
  std::uint32_t lastRequestSequence = 0;
};
static_assert(sizeof(CameraStatus) == 128);
static_assert(offsetof(CameraStatus, enteredKind) == 88);
static_assert(offsetof(CameraStatus, pendingRef) == 108);

// The viewpoint the user interface holds selected for each view kind: the camera takes it up when
// it enters that view afresh.
struct SelectedViewpoint {
  bool present = false;
  CameraPose pose;
  std::uint32_t ref[4] = {};
  friend bool operator==(const SelectedViewpoint&, const SelectedViewpoint&) = default;
};

struct ViewpointSelection {
  std::wstring aircraft;  // whose interior and exterior viewpoints these are (empty: none loaded)
  SelectedViewpoint kinds[kViewKindCount];  // by viewKindIndex
  friend bool operator==(const ViewpointSelection&, const ViewpointSelection&) = default;
};

// The two settings the camera thread consults each tick.
struct CameraOptions {
  bool needFsFocus = true;        // camera controls only while the simulator has the focus
  bool stopWhileSlewing = false;  // camera controls paused while the simulator slews
};

}  // namespace zelto::camera
