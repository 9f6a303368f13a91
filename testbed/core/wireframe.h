// The stand-in's picture as plain 2D lines: the horizon, a ground grid, the runway, the tower and
// (outside the cockpit) the aircraft, seen through a pinhole camera. The Win32 side draws them.
#pragma once

#include <vector>

#include "testbed/core/camera_math.h"

namespace zelto::testbed {

enum class LineKind { Horizon, Ground, Runway, Tower, Aircraft };

struct ScreenLine {
  double x0, y0, x1, y1;  // pixels, y down
  LineKind kind;
};

struct Viewport {
  int width;
  int height;
};

// Horizontal field of view at 1x zoom.
inline constexpr double kFieldOfViewDegAt1x = 60.0;

class Projector {
 public:
  Projector(const CameraPlacement& camera, double magnification, Viewport viewport);

  // A world segment (scene's local frame), cut at the near plane and to the viewport.
  bool segment(Vec3 a, Vec3 b, ScreenLine* out) const;
  // A segment between two directions at infinity (the horizon).
  bool directionSegment(Vec3 a, Vec3 b, ScreenLine* out) const;
  // A world point in pixels; false when it lies behind the near plane.
  bool point(Vec3 p, double* x, double* y) const;

 private:
  Vec3 toCamera(Vec3 direction) const;
  bool projectCameraSegment(Vec3 a, Vec3 b, ScreenLine* out) const;

  CameraPlacement camera_;
  double focalPixels_;
  Viewport viewport_;
};

struct AircraftPlacement {
  Vec3 position;  // local frame
  Axes axes;      // the aircraft's attitude in the local frame
};

// Everything in view, in drawing order.
std::vector<ScreenLine> buildWireframe(const Projector& projector, const Scene& scene,
                                       const AircraftPlacement& aircraft, bool drawAircraft);

}  // namespace zelto::testbed
