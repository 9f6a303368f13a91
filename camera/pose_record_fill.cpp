/*
 * Converts the camera's pose in metres and degrees into the view block's pose record, adding
 * aircraft terms that already use the record's units and signs. Linear values are scaled by 256
 * per metre, and angles by 65536/360 per degree with pitch and bank negated. fillOscillator
 * converts each shake oscillator the same way.
 */
#include "camera/pose_record_fill.h"

#include <algorithm>

namespace zelto::camera {

namespace {

constexpr double kLinearUnitsPerMetre = 256.0;
constexpr double kAngleUnitsPerDegree = 65536.0 / 360.0;
// Raw zooms above this compare as this value, so a simulator zoom of 40000 matches a zoomReference
// of 32767.
constexpr std::uint16_t kZoomReadCap = 32767;

// Heading keeps its sign; pitch and bank turn into the record's sense.
constexpr double kAngleSigns[3] = {1.0, -1.0, -1.0};

// Unused parts of the record stay all-zero bytes: a negated 0 is written as +0.
float scaled(double value, double factor) {
  const double r = value * factor;
  return r == 0 ? 0.0f : static_cast<float>(r);
}

void fillOscillator(Oscillator& out, const CameraOscillator& in) {
  // Frequency and phase pass through unscaled.
  out.frequency = static_cast<float>(in.frequencyHz);
  out.phase = static_cast<float>(in.phaseRad);
  for (int i = 0; i < 3; ++i) {
    out.sinOffset[i] = scaled(in.sinOffsetMetres[i], kLinearUnitsPerMetre);
    out.cosOffset[i] = scaled(in.cosOffsetMetres[i], kLinearUnitsPerMetre);
    out.sinAngles[i] = scaled(in.sinAnglesDeg[i], kAngleSigns[i] * kAngleUnitsPerDegree);
    out.cosAngles[i] = scaled(in.cosAnglesDeg[i], kAngleSigns[i] * kAngleUnitsPerDegree);
  }
}

}  // namespace

PoseRecord fillPoseRecord(const CameraPoseState& camera, const AircraftTerms& aircraft,
                          std::int64_t timestamp, std::uint16_t simZoom, bool active) {
  PoseRecord r{};
  r.timestamp = timestamp;
  const double angles[3] = {camera.headingDeg, camera.pitchDeg, camera.bankDeg};
  const double rates[3] = {camera.headingRateDeg, camera.pitchRateDeg, camera.bankRateDeg};
  for (int i = 0; i < 3; ++i) {
    // A 0.5 m offset adds 128 units, and a 10 degree upward pitch adds about -1820 angle units to
    // the aircraft's pitch.
    r.position[i] = camera.offsetMetres[i] * kLinearUnitsPerMetre + aircraft.position[i];
    r.velocity[i] = camera.offsetRateMetres[i] * kLinearUnitsPerMetre + aircraft.velocity[i];
    r.angles[i] = aircraft.angles[i] + kAngleSigns[i] * angles[i] * kAngleUnitsPerDegree;
    r.angleRates[i] = aircraft.angleRates[i] + kAngleSigns[i] * rates[i] * kAngleUnitsPerDegree;
  }
  r.origin[0] = camera.origin.latitudeDeg;
  r.origin[1] = camera.origin.longitudeDeg;
  r.origin[2] = camera.origin.altitudeMetres;
  r.simZoom = simZoom;
  // The camera's zoom counts only while the simulator still holds the raw zoom it was set against.
  const bool zoomCurrent =
      camera.holdsZoom && camera.zoomReference == std::min(simZoom, kZoomReadCap);
  r.zoom = static_cast<float>(zoomCurrent ? camera.zoom : simZoom);
  // The written bit is always set; the active bit is set only when the program's camera is in
  // charge.
  r.flags = active ? (kPoseFlagWritten | kPoseFlagActive) : kPoseFlagWritten;
  for (int i = 0; i < kOscillatorCount; ++i) fillOscillator(r.oscillators[i], camera.oscillators[i]);
  return r;
}

}  // namespace zelto::camera
