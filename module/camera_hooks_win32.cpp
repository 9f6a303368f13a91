// The hooks the camera patches call, on the simulator's thread inside its frame.
//
// Calling conventions at the patched sites (the simulator's, kept exactly):
// - position (WINDOW.DLL + 12012): cdecl (view object, position record), nothing returned;
// - eye (WINDOW.DLL + 9868): cdecl (eye record), nothing returned;
// - exterior (WINDOW.DLL + 15005): cdecl, the view object first; the thunk passes whatever
//   the simulator passes on to the routine it chooses, ECX and EDX included;
// - zoom A (G3D.DLL + 97241): the view object in ECX, the raw zoom returned in ST(0);
// - zoom B (WINDOW.DLL + 9390): the view object in ECX, the raw zoom x 0.0625 returned in ST(0),
//   EDX = ECX on return.
// The position and eye sites call the hooks directly; the others go through the thunks below.
#include <cstdint>
#include <cstring>

#include "common/pose_math.h"
#include "common/sim_fixed_point.h"
#include "common/sim_layout.h"
#include "common/view_block_module.h"
#include "common/view_matrix.h"
#include "module/camera_patches_win32.h"
#include "common/performance_counter_win32.h"
#include "module/eye_rules.h"
#include "module/full_precision_win32.h"
#include "module/pose_reader_win32.h"
#include "module/variable_sampler_win32.h"
#include "module/view_showing.h"
#include "module/zoom_rule.h"

namespace zelto::module {
namespace {

namespace view = sim::view;

template <typename T>
T field(const std::uint8_t* base, std::uint32_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof(T));
  return value;
}

template <typename T>
void storeIfChanged(std::uint8_t* base, std::uint32_t offset, const T& value) {
  if (std::memcmp(base + offset, &value, sizeof(T)) != 0) std::memcpy(base + offset, &value, sizeof(T));
}

const std::uint8_t* pointerField(const std::uint8_t* base, std::uint32_t offset) {
  return reinterpret_cast<const std::uint8_t*>(std::uintptr_t(field<std::uint32_t>(base, offset)));
}

// The aircraft from a position (three i64) and angles (pitch, bank, heading u32).
void publishFrom(const CameraContext& ctx, const std::uint8_t* position, const std::uint8_t* angles,
                 std::int64_t now) {
  SimAircraftState state;
  state.latitude = field<std::int64_t>(position, 0);
  state.longitude = field<std::int64_t>(position, 8);
  state.altitude = field<std::int64_t>(position, 16);
  state.pitch = field<std::uint32_t>(angles, 0);
  state.heading = field<std::uint32_t>(angles, 8);
  publishAircraft(*ctx.block, state, now, activeVariableSampler());
}

// The current view object and since when it shows its mode (simulator's thread only).
ShowingView showingView;
TowerPoseHold towerPoseHold;

// The tower view stands where the pose says, extrapolated to now, once the program has written
// a pose for the tower; a late pose holds it there (TowerPoseHold).
void applyTowerPose(const CameraContext& ctx, std::uint8_t* viewObject, std::int64_t now,
                    std::int64_t shownSince) {
  PoseSnapshot snap;
  if (!simulatorPoseReader().take(*ctx.block, now, ctx.secondsPerTick, snap)) return;
  if (!towerPoseHold.keeps(snap.pose.timestamp, snap.ageSeconds)) return;
  if ((snap.pose.flags & kPoseFlagActive) == 0) return;
  if (!poseMeantForView(snap.pose.timestamp, shownSince)) return;
  const ExtrapolatedPose pose = extrapolatePose(snap.pose, snap.ageSeconds);
  const GeoPosition world = towerWorldPosition(snap.pose, pose);
  storeIfChanged(viewObject, view::kPosition, latitudeToSim(world.latitudeDeg));
  storeIfChanged(viewObject, view::kPosition + 8, longitudeToSim(world.longitudeDeg));
  storeIfChanged(viewObject, view::kPosition + 16, altitudeToSim(world.altitudeMetres));
  storeIfChanged(viewObject, view::kPitchAngle, angleUnitsToSim(pose.angleUnits[1]));
  storeIfChanged(viewObject, view::kBankAngle, angleUnitsToSim(pose.angleUnits[2]));
  storeIfChanged(viewObject, view::kHeadingAngle, angleUnitsToSim(pose.angleUnits[0]));
}

void readTriple(const std::uint8_t* base, std::uint32_t offset, std::int16_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = field<std::int16_t>(base, offset + 2 * i);
}

// The eye point: the pose's offset with its shake, when the simulator's eye agrees with it.
void applyEyePoint(const CameraContext& ctx, const std::uint8_t* viewObject, std::uint8_t* eyeRecord,
                   std::uint32_t mode, const PoseSnapshot& snap, const ExtrapolatedPose& pose,
                   const Shake& shake) {
  std::int16_t offset[3], base[3];
  readTriple(viewObject, view::kEyeOffset, offset);
  readTriple(viewObject, view::kBaseEyeOffsets + 6 * mode, base);
  double eye[3];
  std::memcpy(eye, eyeRecord + sim::eye_record::kEye, sizeof(eye));
  if (!eyeRecordMatchesView(eye, offset, base, ctx.eyeScale) ||
      !positionAgreesWithEye(pose.positionUnits, snap.pose.velocity, offset)) {
    return;
  }
  for (int i = 0; i < 3; ++i) {
    eye[i] = (pose.positionUnits[i] + shake.offsetUnits[i] + base[i]) * ctx.eyeScale;
  }
  std::memcpy(eyeRecord + sim::eye_record::kEye, eye, sizeof(eye));
}

// The orientation matrix: the view record turned by the pose's angles and shake, when the
// simulator's angles for this mode agree with the pose.
void applyOrientation(const CameraContext& ctx, std::uint8_t* viewObject, std::uint32_t mode,
                      const PoseSnapshot& snap, const ExtrapolatedPose& pose, const Shake& shake) {
  const std::uint32_t recordNumber = field<std::uint32_t>(viewObject, view::kRecordNumber);
  if (recordNumber >= sim::kViewRecordCount || mode >= sim::kViewModeCount) return;
  const std::int16_t stored[3] = {field<std::int16_t>(viewObject, view::kHeadings + 2 * mode),
                                  field<std::int16_t>(viewObject, view::kPitches + 2 * mode),
                                  field<std::int16_t>(viewObject, view::kBanks + 2 * mode)};
  const double angles[3] = {wrapAngleUnits(pose.angleUnits[0]), pose.angleUnits[1],
                            pose.angleUnits[2]};
  if (!anglesAgreeWithView(angles, snap.pose.angleRates, stored)) return;
  const double heading = wrapAngleUnits(angles[0] + shake.angleUnits[0]);
  const double pitch = clampQuarterTurn(angles[1] + shake.angleUnits[1]);
  const double bank = clampQuarterTurn(angles[2] + shake.angleUnits[2]);

  const std::uint8_t* record =
      ctx.windowRecord + sim::kViewRecords + sim::kViewRecordSize * recordNumber;
  const ViewMatrix matrix = viewMatrixForView(
      field<double>(record, sim::view_record::kPitchRadians),
      field<double>(record, sim::view_record::kBankRadians),
      field<double>(record, sim::view_record::kHeadingRadians), mode, recordNumber, heading, pitch,
      bank);
  storeIfChanged(viewObject, view::kMatrix, matrix);
}

// The view's raw zoom, or the program's in its place (zoom_rule.h).
double programOrRawZoom(const std::uint8_t* viewObject) {
  const CameraContext& ctx = cameraContext();
  const float raw = field<std::uint16_t>(viewObject, view::kRawZoom);
  const std::uint8_t* zoomRecord = pointerField(viewObject, view::kZoomRecord);
  if (zoomRecord == nullptr) return raw;
  const std::uint8_t* values = pointerField(zoomRecord, view::kZoomRecordValues);
  if (values == nullptr) return raw;
  PoseSnapshot snap;
  if (!simulatorPoseReader().take(*ctx.block, counterNow(), ctx.secondsPerTick, snap)) return raw;
  ZoomInputs in;
  in.rawZoom = raw;
  in.poseFresh = snap.fresh;
  in.poseZoom = snap.pose.zoom;
  in.poseSimZoom = snap.pose.simZoom;
  in.zoomReference = field<std::uint16_t>(viewObject, view::kZoomReference);
  in.zoomNumerator = field<std::int32_t>(values, view::kZoomValueNumerator);
  in.zoomDenominator = field<std::int32_t>(values, view::kZoomValueDenominator);
  in.zoomFactor = *ctx.zoomFactor;
  return substitutedZoom(in);
}

}  // namespace

extern "C" {

void zeltoPositionHook(std::uint8_t* viewObject, const std::uint8_t* positionRecord) {
  const CameraContext& ctx = cameraContext();
  ctx.positionRoutine(viewObject, positionRecord);  // at the simulator's own precision
  const FullPrecision precision;
  const std::int64_t now = counterNow();
  publishFrom(ctx, positionRecord + sim::position_record::kPosition,
              pointerField(positionRecord, sim::position_record::kAngles), now);
  if (viewObject != currentViewObject(ctx)) return;
  const std::uint32_t mode = field<std::uint32_t>(viewObject, view::kMode);
  const std::int64_t shownSince =
      showingView.observe(reinterpret_cast<std::uintptr_t>(viewObject), mode, now);
  if (mode == sim::kModeTower) applyTowerPose(ctx, viewObject, now, shownSince);
}

void zeltoEyeHook(std::uint8_t* eyeRecord) {
  const FullPrecision precision;
  const CameraContext& ctx = cameraContext();
  std::uint8_t* viewObject = currentViewObject(ctx);
  if (viewObject == nullptr ||
      pointerField(eyeRecord, sim::eye_record::kPosition) != viewObject + view::kPosition) {
    return;
  }
  const std::int64_t now = counterNow();
  const std::uint32_t mode = field<std::uint32_t>(viewObject, view::kMode);
  // The tower's position is the tower camera's (the position hook has just put the program's
  // there): the aircraft sample then comes from the aircraft's own position record only.
  if (viewPositionIsAircrafts(mode)) {
    publishFrom(ctx, viewObject + view::kPosition, pointerField(eyeRecord, sim::eye_record::kAngles),
                now);
  }
  if (mode != sim::kModeSpot && mode != sim::kModeCockpit) return;
  PoseSnapshot snap;
  if (!simulatorPoseReader().take(*ctx.block, now, ctx.secondsPerTick, snap)) return;
  // A stale pose is ignored in every mode: the simulator keeps its own camera.
  if (!snap.fresh) return;
  if (mode == sim::kModeSpot && (snap.pose.flags & kPoseFlagWritten) == 0) return;
  const ExtrapolatedPose pose = extrapolatePose(snap.pose, snap.ageSeconds);
  const Shake shake = evaluateShake(snap.pose.oscillators, snap.ageSeconds);
  applyEyePoint(ctx, viewObject, eyeRecord, mode, snap, pose, shake);
  applyOrientation(ctx, viewObject, mode, snap, pose, shake);
}

// The exterior routine for this frame: the alternative one (camera placed from outside) while
// the program steers the spot view, else the simulator's usual one.
std::uintptr_t zeltoChooseExterior(const std::uint8_t* viewObject) {
  const CameraContext& ctx = cameraContext();
  if (viewObject == currentViewObject(ctx) &&
      field<std::uint32_t>(viewObject, view::kMode) == sim::kModeSpot) {
    PoseSnapshot snap;
    if (simulatorPoseReader().take(*ctx.block, counterNow(), ctx.secondsPerTick, snap) && snap.fresh &&
        (snap.pose.flags & kPoseFlagWritten) != 0) {
      return ctx.alternativeExterior;
    }
  }
  return ctx.usualExterior;
}

// Jumps to the chosen routine with the simulator's arguments untouched on the stack, so that
// the routine returns straight to the simulator's code after the site. The site also hands the
// routine values in ECX and EDX, which the chooser (cdecl) would clobber: they are kept.
__attribute__((naked)) void zeltoExteriorThunk() {
  __asm__(
      "push %ecx\n\t"
      "push %edx\n\t"
      "pushl 12(%esp)\n\t"
      "call _zeltoChooseExterior\n\t"
      "add $4, %esp\n\t"
      "pop %edx\n\t"
      "pop %ecx\n\t"
      "jmp *%eax\n\t");
}

double zeltoZoomHookA(const std::uint8_t* viewObject) {
  const FullPrecision precision;
  return programOrRawZoom(viewObject);
}

double zeltoZoomHookB(const std::uint8_t* viewObject) {
  const FullPrecision precision;
  return programOrRawZoom(viewObject) * cameraContext().zoomScale;
}

// View object in ECX; result in ST(0). ECX is kept for the code after the site.
__attribute__((naked)) void zeltoZoomThunkA() {
  __asm__(
      "push %ecx\n\t"
      "push %ecx\n\t"
      "call _zeltoZoomHookA\n\t"
      "add $4, %esp\n\t"
      "pop %ecx\n\t"
      "ret\n\t");
}

// View object in ECX; result in ST(0); EDX = ECX on return, as the replaced code left it.
__attribute__((naked)) void zeltoZoomThunkB() {
  __asm__(
      "push %ecx\n\t"
      "push %ecx\n\t"
      "call _zeltoZoomHookB\n\t"
      "add $4, %esp\n\t"
      "pop %ecx\n\t"
      "mov %ecx, %edx\n\t"
      "ret\n\t");
}

}  // extern "C"

std::uintptr_t zoomHookAEntry() { return reinterpret_cast<std::uintptr_t>(&zeltoZoomThunkA); }
std::uintptr_t zoomHookBEntry() { return reinterpret_cast<std::uintptr_t>(&zeltoZoomThunkB); }
std::uintptr_t eyeHookEntry() { return reinterpret_cast<std::uintptr_t>(&zeltoEyeHook); }
std::uintptr_t exteriorHookEntry() { return reinterpret_cast<std::uintptr_t>(&zeltoExteriorThunk); }
std::uintptr_t positionHookEntry() { return reinterpret_cast<std::uintptr_t>(&zeltoPositionHook); }

}  // namespace zelto::module
