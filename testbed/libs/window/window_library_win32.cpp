// WINDOW.DLL stand-in: the window record, the main view object and the frame's camera stages.
#include <windows.h>

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/scene.h"
#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"
#include "testbed/core/view_update.h"
#include "testbed/libs/shared/library_record.h"
#include "testbed/libs/shared/site_fault_record.h"
#include "testbed/libs/window/window_library.h"
#include "testbed/libs/window/window_names.h"

namespace zelto::testbed {
namespace {

std::uint32_t address32(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}
template <typename T>
T* fromAddress32(std::uint32_t a) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(a));
}

// The main view object, an undocked view (a second window on the scene, with its own stages
// each frame while it is open), and the zoom record both point to (+4484 -> record, record +24
// -> values).
alignas(8) std::uint8_t mainView[kViewObjectSize];
alignas(8) std::uint8_t undockedView[kViewObjectSize];
alignas(4) std::uint8_t zoomRecord[kZoomRecordSize];
alignas(4) std::int32_t zoomValues[kZoomValuesSize / 4];
MatrixInputs mainMatrixInputs, undockedMatrixInputs;

MatrixInputs* matrixInputsOf(const std::uint8_t* view) {
  return view == undockedView ? &undockedMatrixInputs : &mainMatrixInputs;
}

std::uint8_t* globalRecord();

// When the last stages placed the eye, on the performance counter: as the position routine
// returns in the tower view (the module's hook goes on from there), just before the eye site in
// the others. Under Wine a read of this process's memory by another stops this thread, so the
// picture's moment is stamped as close to the module's as the stand-in's own code can.
std::int64_t placedCounter = 0;

void notePlaced() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  placedCounter = now.QuadPart;
}

void initWindow();
void deinitWindow() {}

// ---- Routines behind the sites ---------------------------------------------------------------

void positionRoutine(std::uint8_t* viewBytes, const std::uint8_t* record) {
  ViewObject view(viewBytes);
  const SimPosition aircraft{loadField<std::int64_t>(record, sim::position_record::kPosition),
                             loadField<std::int64_t>(record, sim::position_record::kPosition + 8),
                             loadField<std::int64_t>(record, sim::position_record::kPosition + 16)};
  const auto* angles = fromAddress32<const std::uint32_t>(
      loadField<std::uint32_t>(record, sim::position_record::kAngles));
  applyPosition(view, aircraft, {angles[0], angles[1], angles[2]}, standInScene());
}

CameraPlacement exteriorFromEye(const std::uint8_t* viewBytes, const std::uint8_t* eyeRecord,
                                double pullBackMetres) {
  ViewObject view(const_cast<std::uint8_t*>(viewBytes));
  const Vec3 reference =
      localFromGeo(standInScene().runway.threshold, geoFromSimPosition(view.position()));
  const Vec3 eye{loadField<double>(eyeRecord, sim::eye_record::kEye),
                 loadField<double>(eyeRecord, sim::eye_record::kEye + 8),
                 loadField<double>(eyeRecord, sim::eye_record::kEye + 16)};
  return placeCamera(reference, headingOnlyAxes(view.attitude().heading), eye, view.matrix(),
                     pullBackMetres);
}

// The usual spot camera: behind the eye point along the line of sight, closer when zoomed in.
void usualExteriorRoutine(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                          CameraPlacement* camera);
// The alternative: the camera at the eye point itself, for a camera placed from outside. The
// frame never calls it; the module's hook at the exterior site chooses it.
void alternativeExteriorRoutine(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                                CameraPlacement* camera) {
  *camera = exteriorFromEye(view, eyeRecord, 0.0);
}

void checkExteriorRegisters(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                            std::uintptr_t ecx, std::uintptr_t edx) {
  const std::uint32_t bits = (ecx != reinterpret_cast<std::uintptr_t>(view) ? FAULT_ECX : 0) |
                             (edx != reinterpret_cast<std::uintptr_t>(eyeRecord) ? FAULT_EDX : 0);
  if (bits != 0) standinSiteFault(SITE_EXTERIOR, bits);
}

// ---- Sites -------------------------------------------------------------------------------------
// The simulator's code at its fixed offsets (window_code_sites.S): each stage enters it, and it
// calls the routines above through the call sites that the module patches.
extern "C" {
void windowUpdatePosition(std::uint8_t* view, const std::uint8_t* positionRecord);
void windowComputeEye(std::uint8_t* view, std::uint8_t* eyeRecord);
float windowScaledZoom(const std::uint8_t* view);
float windowZoomFactor();
void windowExteriorCamera(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                          CameraPlacement* camera);
extern float windowZoomFactorValue;  // the zoom factor variable (+10541 names it)
}

}  // namespace
}  // namespace zelto::testbed

using namespace zelto;
using namespace zelto::testbed;

extern "C" {
__declspec(dllexport) LibraryRecord<kWindowRecordSize> Linkage =
    makeLibraryRecord<kWindowRecordSize>(sim::kWindowRecordId, &initWindow, &deinitWindow);

__declspec(dllexport) ImportEntry ImportTable[] = {
    {sim::kGlobalRecordId, 0}, {sim::kAircraftRecordId, 0}, {0, 0}};

// Position update: the view takes the aircraft's position record (or, in the tower, the tower's).
__declspec(dllexport) void FrameUpdatePosition(std::uint8_t* view, const std::uint8_t* record) {
  windowUpdatePosition(view, record);
}

// The routines the code sites call (cdecl, as the simulator's).
void standinPositionRoutine(std::uint8_t* view, const std::uint8_t* record) {
  positionRoutine(view, record);
  if (ViewObject(view).mode() == sim::kModeTower) notePlaced();
}
// The exterior routines also take the view and the eye record in ECX and EDX (the last two
// arguments here, pushed by their entries in window_code_sites.S).
void standinUsualExterior(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                          CameraPlacement* camera, std::uintptr_t ecx, std::uintptr_t edx) {
  checkExteriorRegisters(view, eyeRecord, ecx, edx);
  usualExteriorRoutine(view, eyeRecord, camera);
}
void standinAlternativeExterior(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                                CameraPlacement* camera, std::uintptr_t ecx, std::uintptr_t edx) {
  checkExteriorRegisters(view, eyeRecord, ecx, edx);
  alternativeExteriorRoutine(view, eyeRecord, camera);
}

// Zoom: reference and raw zoom from the current mode's zoom word.
__declspec(dllexport) void FrameRefreshZoom(std::uint8_t* view) {
  refreshZoom(ViewObject(view),
              zoomMultiplier(zoomValues[sim::view::kZoomValueNumerator / 4],
                             zoomValues[sim::view::kZoomValueDenominator / 4],
                             windowZoomFactor()));
}

// The window's zoom read: raw zoom x 0.0625 (4 at 1x).
__declspec(dllexport) float FrameReadZoom(const std::uint8_t* view) { return windowScaledZoom(view); }

// Eye point: the record's position and angles pointers, the matrix when its inputs changed, then
// (offset + base) x scale into the eye record and the eye site.
__declspec(dllexport) void FrameComputeEye(std::uint8_t* viewBytes, std::uint8_t* eyeRecord) {
  ViewObject view(viewBytes);
  storeField(eyeRecord, sim::eye_record::kPosition, address32(viewBytes + sim::view::kPosition));
  storeField(eyeRecord, sim::eye_record::kAngles, address32(viewBytes + sim::view::kPitchAngle));
  refreshViewMatrix(view, Linkage.bytes() + sim::kViewRecords, matrixInputsOf(viewBytes));
  if (view.mode() != sim::kModeTower) notePlaced();
  windowComputeEye(viewBytes, eyeRecord);
}

// The spot view's camera.
__declspec(dllexport) void FrameExteriorCamera(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                                               CameraPlacement* camera) {
  windowExteriorCamera(view, eyeRecord, camera);
}

__declspec(dllexport) const char* FrameViewName(std::uint32_t table, std::uint32_t mode) {
  return viewName(table, mode);
}

// When the last stages placed the eye (see notePlaced).
__declspec(dllexport) std::int64_t FramePlacedCounter() { return placedCounter; }

// The main view object (GLOBAL's record +4496 points here once WINDOW.DLL is initialised).
__declspec(dllexport) std::uint8_t* MainView() { return mainView; }

// The undocked view object, set up afresh in `mode` each time it opens.
__declspec(dllexport) std::uint8_t* OpenUndockedView(std::uint32_t mode) {
  ViewObject view(undockedView);
  view.initialise(address32(zoomRecord));
  view.setMode(mode);
  undockedMatrixInputs = {};
  return undockedView;
}

// GLOBAL's record +4496: the view object the user works in, or null (while a flight loads).
__declspec(dllexport) void SetCurrentView(std::uint8_t* view) {
  if (std::uint8_t* global = globalRecord()) storeField(global, sim::kCurrentViewWord, address32(view));
}

// The zoom record's two values and the zoom factor variable: m = -(value0 / value8 x factor).
__declspec(dllexport) void SetZoomValues(std::int32_t value0, std::int32_t value8) {
  zoomValues[sim::view::kZoomValueNumerator / 4] = value0;
  zoomValues[sim::view::kZoomValueDenominator / 4] = value8;
}
__declspec(dllexport) void SetZoomFactor(float factor) { windowZoomFactorValue = factor; }
}

namespace zelto::testbed {
namespace {

void usualExteriorRoutine(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                          CameraPlacement* camera) {
  const double magnification = FrameReadZoom(view) / kScaledZoomPerX;
  *camera = exteriorFromEye(view, eyeRecord, kSpotDistanceMetres / std::max(magnification, 0.05));
}

std::uint8_t* globalRecord() { return importedRecord(ImportTable, sim::kGlobalRecordId); }

void initWindow() {
  fillViewRecords(Linkage.bytes() + sim::kViewRecords);
  SetZoomValues(kZoomValue0, kZoomValue8);
  storeField(zoomRecord, sim::view::kZoomRecordValues, address32(zoomValues));
  windowZoomFactorValue = kZoomFactor;
  ViewObject(mainView).initialise(address32(zoomRecord));
  mainMatrixInputs = {};
  setUpViewNames();
  SetCurrentView(mainView);
}

}  // namespace
}  // namespace zelto::testbed
