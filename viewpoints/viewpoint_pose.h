// Where a viewpoint stands, and when two poses count as the same (so that saving a pose the
// camera already holds writes nothing, and "Save" is offered only after the camera moved).
#pragma once

#include "common/camera_types.h"
#include "common/flat_earth.h"

namespace zelto {

// A static pose's place on the earth: its anchor moved by its offsets (east, up, north).
GeoPosition staticPosePosition(const CameraPose& pose);

// Positions within 0.01 m (static poses compared on the earth, so that two anchors with
// different offsets naming one place are equal), heading within one angle unit across the
// wrap, pitch and bank within one unit, zooms within a ratio of 1.001.
bool posesEqual(ViewKind kind, const CameraPose& a, const CameraPose& b);

// The camera's pose as a viewpoint of `kind` keeps it: interior and exterior poses have no anchor.
CameraPose viewpointPoseOf(ViewKind kind, const CameraPose& cameraPose);

}  // namespace zelto
