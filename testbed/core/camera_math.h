// Where the stand-in's camera stands and how it is turned, from the view object's values.
//
// Every view mode places the camera the same way: a reference point with its frame (the
// aircraft's attitude in the cockpit, its heading alone in the spot view, the tower's look at the
// aircraft in the tower view), the eye point in that frame, and the view matrix turning the
// camera within the frame. The usual spot camera then backs away from the eye along its line of
// sight, so that it looks at the aircraft from outside.
#pragma once

#include "common/view_matrix.h"
#include "testbed/core/scene.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {

struct Axes {  // unit rows: right, up, forward, each in the parent frame
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};

struct CameraPlacement {
  Vec3 position;  // local frame of the scene
  Axes axes;      // in the local frame
};

Axes axesFromMatrix(const ViewMatrix& matrix);
Axes axesFromSimAttitude(const SimAttitude& attitude);
Axes headingOnlyAxes(std::uint32_t heading);

// `relative` rows, given in `parent`'s frame, expressed in the frame `parent` is given in.
Axes composeAxes(const Axes& relative, const Axes& parent);
Vec3 toParentFrame(const Axes& parent, Vec3 local);

// The camera at `reference` + the eye point (metres, in `frame`), turned by `matrix` within
// `frame`, backed away from that point by `pullBackMetres` along its line of sight.
CameraPlacement placeCamera(Vec3 reference, const Axes& frame, Vec3 eyeMetres,
                            const ViewMatrix& matrix, double pullBackMetres);

// The attitude of an eye at `from` looking at `to` (level, no bank).
SimAttitude lookAtAttitude(Vec3 from, Vec3 to);

// Eye point in metres: (offset + base) x the eye scale.
Vec3 eyeMetres(Triple16 offset, Triple16 base);

// The line of sight of a camera turned by `axes` (in the local frame: east, up, north), in
// degrees: heading [0, 360) clockwise from north, pitch up positive, bank right side down
// positive.
struct SightAngles {
  double headingDeg = 0, pitchDeg = 0, bankDeg = 0;
};
SightAngles sightAngles(const Axes& axes);

// Magnification of a zoom in raw units (64 = 1x); never below 1/64.
double magnificationFromRaw(double rawZoom);

}  // namespace zelto::testbed
