// The frame's camera computation, stage by stage, each through the function its library
// exports: position update, zoom, eye point, camera, view names.
#pragma once

#include <cstdint>
#include <string>

#include "testbed/core/camera_math.h"
#include "testbed/core/flight_model.h"
#include "testbed/libs/window/window_library.h"

namespace zelto::testbed {

class SimulatorLibraries;

struct FrameStages {
  UpdatePositionStage updatePosition = nullptr;
  RefreshZoomStage refreshZoom = nullptr;
  double (*readRendererZoom)(const std::uint8_t* view) = nullptr;  // G3D.DLL
  ComputeEyeStage computeEye = nullptr;
  ExteriorCameraStage exteriorCamera = nullptr;
  ViewNameStage viewName = nullptr;
  std::uint8_t* (*mainView)() = nullptr;
  std::int64_t (*placedCounter)() = nullptr;
  // What the code after the sites found broken since the last call (site_faults.h).
  std::uint32_t (*takeWindowSiteFaults)() = nullptr;
  std::uint32_t (*takeG3dSiteFaults)() = nullptr;
};

// False when a library lacks one of the stages.
bool resolveFrameStages(const SimulatorLibraries& libraries, FrameStages* stages);

// WINDOW.DLL's switches that are not stages: the undocked view, the current view word, the zoom
// record's values and the zoom factor.
struct WindowControls {
  std::uint8_t* (*openUndockedView)(std::uint32_t mode) = nullptr;
  void (*setCurrentView)(std::uint8_t* view) = nullptr;
  void (*setZoomValues)(std::int32_t value0, std::int32_t value8) = nullptr;
  void (*setZoomFactor)(float factor) = nullptr;
};
bool resolveWindowControls(const SimulatorLibraries& libraries, WindowControls* controls);

struct CameraFrame {
  CameraPlacement camera;
  double rendererZoom = 0;  // raw units, as the renderer read it
  Vec3 eyeMetres;           // the eye point the stages settled on
  std::string caption;      // name table 0
  std::string label;        // name table 1
  std::uint32_t siteFaults = 0;  // site_faults.h
  // The performance counter as WINDOW.DLL placed this view's eye: the moment the module
  // extrapolates the program's pose to, give or take a microsecond.
  std::int64_t placedCounter = 0;
};

// Runs the stages on `view` for the aircraft in `aircraft`.
CameraFrame runCameraStages(const FrameStages& stages, std::uint8_t* view,
                            const AircraftState& aircraft);

}  // namespace zelto::testbed
