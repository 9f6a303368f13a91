// The simulator's per-frame view work: view records, zoom bookkeeping, the matrix and the
// position routine.
#include "testbed/core/view_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/sim_forms.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The records buffer holds kViewRecordCount records of kViewRecordSize bytes each, filled by
// fillViewRecords. The view is initialised with a zoom record of 0.
class ViewUpdateTest : public ::testing::Test {
 protected:
  ViewUpdateTest()
      : bytes(kViewObjectSize), records(sim::kViewRecordCount * sim::kViewRecordSize), view(bytes.data()) {
    view.initialise(0);
    fillViewRecords(records.data());
  }
  // Reads a double angle field from record number `record`, found at record * kViewRecordSize
  // bytes into the buffer.
  double recordAngle(std::uint32_t record, std::uint32_t field) const {
    return loadField<double>(records.data() + record * sim::kViewRecordSize, field);
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> records;
  ViewObject view;
};

// Record angles are stored in radians. Record 0 tilts 3 degrees down and banks 2 degrees, record 2
// turns 90 degrees, record 8 pitches 30 degrees, and the last record, 31, has no heading.
TEST_F(ViewUpdateTest, ViewRecordsLookAround) {
  EXPECT_DOUBLE_EQ(0, recordAngle(0, sim::view_record::kHeadingRadians));
  EXPECT_DOUBLE_EQ(3 * kPi / 180, recordAngle(0, sim::view_record::kPitchRadians));
  EXPECT_DOUBLE_EQ(2 * kPi / 180, recordAngle(0, sim::view_record::kBankRadians));
  EXPECT_DOUBLE_EQ(kPi / 2, recordAngle(2, sim::view_record::kHeadingRadians));
  EXPECT_DOUBLE_EQ(kPi / 6, recordAngle(8, sim::view_record::kPitchRadians));
  EXPECT_DOUBLE_EQ(0, recordAngle(31, sim::view_record::kHeadingRadians));
}

// Raw zoom is the reference times the multiplier, clamped to 1..65535. For example, 200 × 1 gives
// 200. In the tower, the reference is the tower word kDefaultZoom, and 160 = 64 × 2.5. Then 64 ×
// 5000 clamps to 65535 and 64 × 0 clamps to 1. A zero second argument to zoomMultiplier gives a
// multiplier of 0.
TEST_F(ViewUpdateTest, RawZoomIsTheReferenceTimesTheRecordsRatio) {
  const double m = zoomMultiplier(kZoomValue0, kZoomValue8, kZoomFactor);
  EXPECT_DOUBLE_EQ(1.0, m);
  EXPECT_DOUBLE_EQ(0.0, zoomMultiplier(5, 0, 1.0f));
  EXPECT_DOUBLE_EQ(0.5, zoomMultiplier(-1, 4, 2.0f));
  view.setZoom(200);
  refreshZoom(view, m);
  EXPECT_EQ(200, view.zoomReference());
  EXPECT_EQ(200, view.rawZoom());
  view.setMode(sim::kModeTower);  // the tower has its own zoom word
  refreshZoom(view, 2.5);
  EXPECT_EQ(kDefaultZoom, view.zoomReference());
  EXPECT_EQ(160, view.rawZoom());
  refreshZoom(view, 5000);
  EXPECT_EQ(65535, view.rawZoom());
  refreshZoom(view, 0);
  EXPECT_EQ(1, view.rawZoom());
}

// refreshViewMatrix compares the current inputs with those saved in `last` and returns true only
// when it recomputes. A matrix written straight into the view therefore survives until an input
// changes.
TEST_F(ViewUpdateTest, MatrixFollowsItsInputsAndOtherwiseKeepsWhatWasWritten) {
  MatrixInputs last;
  EXPECT_TRUE(refreshViewMatrix(view, records.data(), &last));
  EXPECT_FALSE(refreshViewMatrix(view, records.data(), &last));

  ViewMatrix written{};
  written.m[0][0] = 0.5f;
  view.setMatrix(written);  // as the module or the program would
  EXPECT_FALSE(refreshViewMatrix(view, records.data(), &last));
  EXPECT_EQ(0.5f, view.matrix().m[0][0]);

  view.setAngles(sim::kModeCockpit, {16384, 0, 0});  // a quarter turn to the right
  EXPECT_TRUE(refreshViewMatrix(view, records.data(), &last));
  // Forward points right, 3 degrees down (record 0's pitch).
  EXPECT_NEAR(std::cos(3 * kPi / 180), view.matrix().m[2][0], 1e-6);
  EXPECT_NEAR(-std::sin(3 * kPi / 180), view.matrix().m[2][1], 1e-6);
}

// 8192 is an eighth of a turn. The forward row ends up pointing exactly right, which is record 2's
// 90 degrees alone, so the cockpit camera heading is not added while that record is selected.
TEST_F(ViewUpdateTest, MatrixRulesForRecordsAndModes) {
  MatrixInputs last;
  view.setAngles(sim::kModeCockpit, {8192, 0, 0});
  view.setRecordNumber(2);  // looking right: camera angles are not added in the cockpit
  refreshViewMatrix(view, records.data(), &last);
  EXPECT_NEAR(1.0, view.matrix().m[2][0], 1e-6);

  view.setMode(sim::kModeSpot);  // spot: the record's bank and heading are dropped
  view.setAngles(sim::kModeSpot, {0, 0, 0});
  refreshViewMatrix(view, records.data(), &last);
  // Spot mode ignores record 2's heading, so with zero camera angles the forward row stays along
  // +z.
  EXPECT_NEAR(1.0, view.matrix().m[2][2], 1e-6);

  view.setRecordNumber(0);  // spot: record 0's pitch stays, its bank goes
  refreshViewMatrix(view, records.data(), &last);
  EXPECT_NEAR(-std::sin(3 * kPi / 180), view.matrix().m[2][1], 1e-6);
  EXPECT_NEAR(0.0, view.matrix().m[0][1], 1e-7);
  view.setMode(sim::kModeCockpit);  // the cockpit keeps the bank: the right axis rises
  view.setAngles(sim::kModeCockpit, {0, 0, 0});
  refreshViewMatrix(view, records.data(), &last);
  EXPECT_NEAR(std::sin(2 * kPi / 180) * std::cos(3 * kPi / 180), view.matrix().m[0][1], 1e-6);

  // Record 32 is past the last record (31). Here only the spot angles change while the mode is the
  // cockpit, so no recompute is reported and the forward row keeps its value.
  view.setRecordNumber(32);
  const ViewMatrix before = view.matrix();
  view.setAngles(sim::kModeSpot, {1000, 0, 0});
  EXPECT_FALSE(refreshViewMatrix(view, records.data(), &last));
  EXPECT_EQ(before.m[2][0], view.matrix().m[2][0]);
}

// Outside the tower, applyPosition copies the aircraft's position and attitude. In the tower, it
// places the view at the tower and aims it at the aircraft. Here the aircraft is 0.01 degrees of
// latitude to the north at 500 m.
TEST_F(ViewUpdateTest, PositionRoutineTakesTheAircraftOrLooksFromTheTower) {
  const Scene& scene = standInScene();
  const GeoPosition aircraftGeo{scene.tower.latitudeDeg + 0.01, scene.tower.longitudeDeg, 500};
  const SimPosition aircraft = simPositionFromGeo(aircraftGeo);
  const SimAttitude attitude{1, 2, 3};
  applyPosition(view, aircraft, attitude, scene);
  EXPECT_EQ(aircraft.latitude, view.position().latitude);
  EXPECT_EQ(3u, view.attitude().heading);

  view.setMode(sim::kModeTower);
  applyPosition(view, aircraft, attitude, scene);
  EXPECT_EQ(simPositionFromGeo(scene.tower).latitude, view.position().latitude);
  EXPECT_NEAR(0.0, degreesFromSimAngle(view.attitude().heading), 1e-3);  // due north
  const double upDeg = std::atan2(500 - scene.tower.altitudeMetres, 0.01 * sim::kMetresPerDegreeLatitude) * 180 / kPi;
  // The sim pitch is the negative of the elevation angle atan2(height difference, ground
  // distance), so looking up gives a negative pitch.
  EXPECT_NEAR(-upDeg, degreesFromSimAngle(view.attitude().pitch), 1e-3);  // looking up: nose-up
}

}  // namespace
}  // namespace zelto::testbed
