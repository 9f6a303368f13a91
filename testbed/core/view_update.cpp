/*
 * Fills the view-record table, turns a zoom scale into the raw zoom, recomposes the orientation
 * matrix and places the view for its mode. refreshViewMatrix compares the current mode, record
 * number and mode angles against a caller-kept MatrixInputs. It writes the matrix only when they
 * differ, then stores them back for the next call. refreshZoom and applyPosition read the current
 * mode, so each frame's result follows whatever mode is set when they run.
 */
#include "testbed/core/view_update.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kLookAroundRecords = 8;
constexpr std::uint32_t kLookDownRecord = 8;

bool sameAngles(ModeAngles a, ModeAngles b) {
  return a.heading == b.heading && a.pitch == b.pitch && a.bank == b.bank;
}

}  // namespace

void fillViewRecords(std::uint8_t* records) {
  // The whole table is zeroed first, so records 9 onward, and every byte other than the angles,
  // stay zero.
  std::memset(records, 0, sim::kViewRecordCount * sim::kViewRecordSize);
  for (std::uint32_t k = 0; k < kLookAroundRecords; ++k) {
    // Heading is k × 45 degrees; for example, record 2 gets π/2, a right angle to the right.
    storeField(records + k * sim::kViewRecordSize, sim::view_record::kHeadingRadians, k * kPi / 4);
  }
  // Record 8 gets π/6, 30 degrees down.
  storeField(records + kLookDownRecord * sim::kViewRecordSize, sim::view_record::kPitchRadians,
             kPi / 6);
  // This runs after the loop, which gave record 0 a heading of 0; 3 degrees comes out as about
  // 0.0524 rad.
  storeField(records, sim::view_record::kPitchRadians, kRecord0PitchDeg * kPi / 180);
  storeField(records, sim::view_record::kBankRadians, kRecord0BankDeg * kPi / 180);
}

double zoomMultiplier(std::int32_t value0, std::int32_t value8, float factor) {
  // Avoids dividing by zero.
  if (value8 == 0) return 0;
  // value0 is cast before dividing, so 3 / 2 gives 1.5, not 1. For example, value0 = -128, value8
  // = 2 and factor 1 give 64.
  return -(static_cast<double>(value0) / value8 * factor);
}

void refreshZoom(ViewObject view, double multiplier) {
  const std::uint16_t reference = view.zoom();
  view.setZoomReference(reference);
  // For example, reference 64 × multiplier 1.5 gives 96. A multiplier of 0 or less gives 1, and a
  // NaN or infinite product also gives 1.
  const double raw = std::round(reference * multiplier);
  view.setRawZoom(static_cast<std::uint16_t>(std::isfinite(raw) ? std::clamp(raw, 1.0, 65535.0) : 1.0));
}

bool refreshViewMatrix(ViewObject view, const std::uint8_t* viewRecords, MatrixInputs* last) {
  // Only the current mode's angles count; a change in another mode's angles does not recompose.
  MatrixInputs now{true, view.mode(), view.recordNumber(), view.angles(view.mode())};
  // An out-of-range record number leaves both the matrix and `last` unchanged.
  if (now.recordNumber >= sim::kViewRecordCount) return false;
  // With unchanged inputs the stored matrix is kept, including one written by other code.
  if (last->valid && last->mode == now.mode && last->recordNumber == now.recordNumber &&
      sameAngles(last->angles, now.angles)) {
    return false;
  }
  const std::uint8_t* record = viewRecords + now.recordNumber * sim::kViewRecordSize;
  // Passes the record's three radian angles and the mode's raw i16 angles; `last` is updated only
  // after the write.
  view.setMatrix(viewMatrixForView(loadField<double>(record, sim::view_record::kPitchRadians),
                                   loadField<double>(record, sim::view_record::kBankRadians),
                                   loadField<double>(record, sim::view_record::kHeadingRadians),
                                   now.mode, now.recordNumber, now.angles.heading, now.angles.pitch,
                                   now.angles.bank));
  *last = now;
  return true;
}

void applyPosition(ViewObject view, const SimPosition& aircraft, const SimAttitude& attitude,
                   const Scene& scene) {
  // Top-down and map pitch a quarter turn down with no bank. Top-down keeps the aircraft's
  // heading; the map uses heading 0.
  if (view.mode() == kModeTopDown || view.mode() == kModeMap) {
    constexpr std::uint32_t kStraightDown = 0x40000000;  // a quarter turn, nose down
    view.setPosition(aircraft);
    view.setAttitude({kStraightDown, 0, view.mode() == kModeMap ? 0 : attitude.heading});
    return;
  }
  // Every mode other than tower copies the aircraft's position and attitude unchanged.
  if (view.mode() != sim::kModeTower) {
    view.setPosition(aircraft);
    view.setAttitude(attitude);
    return;
  }
  // Tower and aircraft are both converted to local metres about the runway threshold, so
  // lookAtAttitude aims from the tower at the aircraft.
  const GeoPosition& origin = scene.runway.threshold;
  const Vec3 tower = localFromGeo(origin, scene.tower);
  const Vec3 target = localFromGeo(origin, geoFromSimPosition(aircraft));
  view.setPosition(simPositionFromGeo(scene.tower));
  view.setAttitude(lookAtAttitude(tower, target));
}

}  // namespace zelto::testbed
