// The camera as the module receives it: the pose record the camera tick writes into the shared
// view block, filled from the camera's values in metres and degrees plus the aircraft's terms.
//
// Sign convention of CameraPoseState: pitch positive upwards, bank positive to the right (the
// effects' convention). The record, like the simulator's eye, counts both the other way, so
// they are negated on the way in; heading is positive to the right in both.
#pragma once

#include <cstdint>

#include "common/flat_earth.h"
#include "common/view_block.h"

namespace zelto::camera {

// A shake added on top of the pose: amplitude x sin or cos(2 pi f t + phase).
struct CameraOscillator {
  double frequencyHz = 0;
  double phaseRad = 0;
  double sinOffsetMetres[3] = {};
  double sinAnglesDeg[3] = {};  // heading, pitch, bank
  double cosOffsetMetres[3] = {};
  double cosAnglesDeg[3] = {};
};

struct CameraPoseState {
  double offsetMetres[3] = {};      // right/east, up, forward/north
  double offsetRateMetres[3] = {};  // metres per second
  double headingDeg = 0, pitchDeg = 0, bankDeg = 0;
  double headingRateDeg = 0, pitchRateDeg = 0, bankRateDeg = 0;
  GeoPosition origin;               // the static anchor; zero otherwise
  bool holdsZoom = false;           // the camera set `zoom` against raw zoom `zoomReference`
  double zoom = 0;                  // zoom units
  std::uint16_t zoomReference = 0;
  CameraOscillator oscillators[kOscillatorCount];
};

// What the aircraft's own motion adds, already in the record's units and signs.
struct AircraftTerms {
  double position[3] = {};    // linear units
  double velocity[3] = {};    // linear units per second
  double angles[3] = {};      // angle units: heading, pitch, bank
  double angleRates[3] = {};  // angle units per second
};

// `simZoom` is the simulator's current raw zoom; `active` sets flag bit 1 (the program's camera
// is in charge).
PoseRecord fillPoseRecord(const CameraPoseState& camera, const AircraftTerms& aircraft,
                          std::int64_t timestamp, std::uint16_t simZoom, bool active);

}  // namespace zelto::camera
