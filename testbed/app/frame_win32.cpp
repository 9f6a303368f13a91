/*
 * Binds the camera stages and window controls exported by the window and G3D libraries, and runs
 * one frame's camera computation through them. runCameraStages writes the aircraft's pose into the
 * view, has the libraries refresh and read the zoom, and computes the eye record. It then places
 * the camera: in spot mode through the library's exterior camera, otherwise locally from the
 * view's own position, attitude and matrix. resolveFrameStages has to succeed first, because the
 * stages are called without null checks.
 */
#include "testbed/app/frame_win32.h"

#include "common/sim_layout.h"
#include "testbed/app/libraries_win32.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/scene.h"
#include "testbed/core/sim_forms.h"

namespace zelto::testbed {
namespace {

// Searches only the core libraries, since libraryExport never looks at modules. The result is cast
// to the stage's function type; false when the export is missing.
template <typename F>
bool resolve(const SimulatorLibraries& libraries, const wchar_t* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(reinterpret_cast<void*>(libraries.libraryExport(library, name)));
  return *out != nullptr;
}

// The aircraft's position record: three i64 and a pointer to its three u32 angles.
struct PositionRecordImage {
  alignas(8) std::uint8_t bytes[kPositionRecordSize];
  // The angles sit in the same stack object as the record, so the address stored at kAngles stays
  // valid for the stage call made in updatePosition, and only for it.
  std::uint32_t angles[3];
};

void updatePosition(const FrameStages& s, std::uint8_t* view, const AircraftState& aircraft) {
  PositionRecordImage record{};
  const SimPosition p = simPositionFromGeo(aircraft.position);
  const SimAttitude a = simAttitudeFromAircraft(aircraft);
  storeField(record.bytes, sim::position_record::kPosition, p.latitude);
  storeField(record.bytes, sim::position_record::kPosition + 8, p.longitude);
  storeField(record.bytes, sim::position_record::kPosition + 16, p.altitude);
  record.angles[0] = a.pitch;
  record.angles[1] = a.bank;
  record.angles[2] = a.heading;
  // The record holds the angles' address as a 32-bit word, so the pointer is narrowed to fit.
  storeField(record.bytes, sim::position_record::kAngles,
             static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record.angles)));
  s.updatePosition(view, record.bytes);
}

Vec3 eyeFromRecord(const std::uint8_t* eyeRecord) {
  return {loadField<double>(eyeRecord, sim::eye_record::kEye),
          loadField<double>(eyeRecord, sim::eye_record::kEye + 8),
          loadField<double>(eyeRecord, sim::eye_record::kEye + 16)};
}

}  // namespace

// The && chain stops at the first missing export; the stages resolved before it stay set in `s`.
bool resolveFrameStages(const SimulatorLibraries& l, FrameStages* s) {
  return resolve(l, sim::kWindowDll, "FrameUpdatePosition", &s->updatePosition) &&
         resolve(l, sim::kWindowDll, "FrameRefreshZoom", &s->refreshZoom) &&
         resolve(l, sim::kG3dDll, "FrameReadZoom", &s->readRendererZoom) &&
         resolve(l, sim::kWindowDll, "FrameComputeEye", &s->computeEye) &&
         resolve(l, sim::kWindowDll, "FrameExteriorCamera", &s->exteriorCamera) &&
         resolve(l, sim::kWindowDll, "FrameViewName", &s->viewName) &&
         resolve(l, sim::kWindowDll, "MainView", &s->mainView) &&
         resolve(l, sim::kWindowDll, "FramePlacedCounter", &s->placedCounter) &&
         resolve(l, sim::kWindowDll, "TakeSiteFaults", &s->takeWindowSiteFaults) &&
         resolve(l, sim::kG3dDll, "TakeSiteFaults", &s->takeG3dSiteFaults);
}

bool resolveWindowControls(const SimulatorLibraries& l, WindowControls* c) {
  return resolve(l, sim::kWindowDll, "OpenUndockedView", &c->openUndockedView) &&
         resolve(l, sim::kWindowDll, "SetCurrentView", &c->setCurrentView) &&
         resolve(l, sim::kWindowDll, "SetZoomValues", &c->setZoomValues) &&
         resolve(l, sim::kWindowDll, "SetZoomFactor", &c->setZoomFactor);
}

CameraFrame runCameraStages(const FrameStages& s, std::uint8_t* viewBytes,
                            const AircraftState& aircraft) {
  CameraFrame f;
  updatePosition(s, viewBytes, aircraft);

  s.refreshZoom(viewBytes);
  f.rendererZoom = s.readRendererZoom(viewBytes);

  // Zeroed so that any field the stage does not write reads back as 0.0.
  alignas(8) std::uint8_t eyeRecord[kEyeRecordSize] = {};
  s.computeEye(viewBytes, eyeRecord);
  f.eyeMetres = eyeFromRecord(eyeRecord);

  const ViewObject view(viewBytes);
  // Only spot mode hands placement to the library. Every other mode builds the camera here, from
  // the view's position taken relative to the runway threshold and from its attitude axes.
  if (view.mode() == sim::kModeSpot) {
    s.exteriorCamera(viewBytes, eyeRecord, &f.camera);
  } else {
    const Vec3 reference =
        localFromGeo(standInScene().runway.threshold, geoFromSimPosition(view.position()));
    f.camera = placeCamera(reference, axesFromSimAttitude(view.attitude()), f.eyeMetres,
                           view.matrix(), 0.0);
  }

  f.caption = s.viewName(0, view.mode());
  f.label = s.viewName(1, view.mode());
  // Each take call returns the faults found since its previous call, so the two libraries' sets
  // are OR-ed into this frame's report.
  f.siteFaults = s.takeWindowSiteFaults() | s.takeG3dSiteFaults();
  f.placedCounter = s.placedCounter();
  return f;
}

}  // namespace zelto::testbed
