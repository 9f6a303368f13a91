/*
 * Checks which effect levels the camera applies after it has entered a viewpoint.
 * effectLevelsRecord builds a record from the store and the camera status, and levelsInUse reads
 * from that record the levels for the interior or exterior view. The fixture fills the store with
 * one viewpoint per kind, and each set of levels has a uniform value distinct from the aircraft's
 * own pair, so every expected value points to exactly one source. The table test rebuilds the
 * store for each case and takes the entered id before deleting or replacing viewpoints. The other
 * tests check that an id under the wrong kind is not matched and that comparing records catches
 * each change.
 */
#include "viewpoints/effect_levels_record.h"

#include <gtest/gtest.h>

namespace zelto {
namespace {

// Settings port that returns the defaults on every read and drops every write; the store needs
// one, but these tests never look at settings.
class FixedSettings final : public CameraSettingsPort {
 public:
  CameraSettings readCameraSettings() const override { return defaultCameraSettings(); }
  void setCameraSettings(const CameraSettings&) override {}
};

// Message sink that drops everything, so anything the store reports goes nowhere in these tests.
class NoMessages final : public ViewpointMessages {
 public:
  void show(const std::wstring&) override {}
};

// Sets every effect to the same value, so a single number identifies where a set came from; for
// example, allAt(33) can only be the interior viewpoint's levels.
EffectLevels allAt(std::uint8_t level) {
  EffectLevels l;
  l.levels.fill(level);
  return l;
}

// One value per source: 11 and 22 are the aircraft's interior and exterior levels, and 33, 44 and
// 66 belong to the viewpoints.
const EffectLevels kAircraftInterior = allAt(11);
const EffectLevels kAircraftExterior = allAt(22);
const EffectLevels kInteriorViewpoint = allAt(33);
const EffectLevels kExteriorViewpoint = allAt(44);
const EffectLevels kStaticViewpoint = allAt(66);

// What happened to the store after the camera entered the viewpoint.
enum class Then { Kept, Deleted, OtherAircraft };

class EffectLevelsRecordTest : public ::testing::Test {
 protected:
  // The aircraft holds one interior, one exterior and one static viewpoint, each with its own levels.
  void SetUp() override {
    addViewpoint(ViewKind::Interior, kInteriorViewpoint);
    addViewpoint(ViewKind::Exterior, kExteriorViewpoint);
    addViewpoint(ViewKind::Static, kStaticViewpoint);
    setAircraftLevels();
  }
  // Ids come from the store, so the same viewpoints added again after unloadAircraft get new ids,
  // which an earlier status no longer names.
  void addViewpoint(ViewKind kind, const EffectLevels& levels) {
    Viewpoint v = makeViewpoint(kind);
    v.name = L"v";
    v.effects = levels;
    v.id = store.nextId();
    store.viewpoints(kind).push_back(v);
  }
  void setAircraftLevels() { store.aircraftLevels() = {kAircraftInterior, kAircraftExterior}; }
  // Reads the first viewpoint of the kind, so the list must not be empty.
  std::uint32_t idOf(ViewKind kind) { return store.viewpoints(kind).front().id; }
  // The camera took up `id` of `kind`, as a view request's ref carries it.
  static camera::CameraStatus entered(ViewKind kind, std::uint32_t id) {
    camera::CameraStatus status;
    // enteredKind holds the ViewKind as a number, and only the first ref slot is filled, with the
    // id.
    status.enteredKind = static_cast<std::uint32_t>(kind);
    status.enteredRef[0] = id;
    return status;
  }
  static EffectLevels applied(const camera::EffectLevelsRecord& record, ViewKind kind,
                              const camera::CameraStatus& status) {
    // Goes through the same lookup that picks the applied levels, so the checks test what is used
    // rather than the record's fields.
    return camera::levelsInUse(record, kind, status.enteredKind, status.enteredRef);
  }

  FixedSettings settings;
  NoMessages messages;
  // The store gets an empty folder and a folder maker that reports failure; these tests never save
  // and only edit the lists in memory.
  ViewpointStore store{std::wstring(), [](const std::wstring&) { return false; }, settings, messages};
};

TEST_F(EffectLevelsRecordTest, LevelsTheCameraAppliesFollowTheEnteredViewpoint) {
  struct Case {
    const char* what;
    ViewKind enteredKind;  // None: no viewpoint entered
    Then then;
    EffectLevels interior;  // what the camera applies showing each kind
    EffectLevels exterior;
  };
  const Case cases[] = {
      {"none entered", ViewKind::None, Then::Kept, kAircraftInterior, kAircraftExterior},
      {"interior entered", ViewKind::Interior, Then::Kept, kInteriorViewpoint, kAircraftExterior},
      {"exterior entered", ViewKind::Exterior, Then::Kept, kAircraftInterior, kExteriorViewpoint},
      {"static entered", ViewKind::Static, Then::Kept, kAircraftInterior, kAircraftExterior},
      {"interior deleted", ViewKind::Interior, Then::Deleted, kAircraftInterior, kAircraftExterior},
      {"exterior deleted", ViewKind::Exterior, Then::Deleted, kAircraftInterior, kAircraftExterior},
      {"interior of another aircraft", ViewKind::Interior, Then::OtherAircraft, kAircraftInterior,
       kAircraftExterior},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.unloadAircraft();  // a fresh store: the fixture's viewpoints anew, under new ids
    // The static list is cleared as well, so each case has exactly one static viewpoint once SetUp
    // runs again.
    store.viewpoints(ViewKind::Static).clear();
    SetUp();
    const camera::CameraStatus status =
        entered(c.enteredKind, c.enteredKind == ViewKind::None ? 0 : idOf(c.enteredKind));
    // Once the entered viewpoint is gone, both views fall back to the aircraft levels 11 and 22.
    if (c.then == Then::Deleted) store.viewpoints(c.enteredKind).clear();
    // The new aircraft's interior (55) gets a fresh id, so the old id matches nothing and 55 must
    // never appear in the result.
    if (c.then == Then::OtherAircraft) {
      store.unloadAircraft();
      addViewpoint(ViewKind::Interior, allAt(55));  // the new aircraft's, under a new id
      setAircraftLevels();
    }
    const camera::EffectLevelsRecord record = effectLevelsRecord(store, status);
    EXPECT_EQ(applied(record, ViewKind::Interior, status), c.interior);
    EXPECT_EQ(applied(record, ViewKind::Exterior, status), c.exterior);
  }
}

TEST_F(EffectLevelsRecordTest, AViewpointOfTheOtherKindUnderTheEnteredIdIsNotTaken) {
  // The exterior's id is passed as an interior one; matching needs both kind and id, so neither
  // selected entry is known.
  const camera::CameraStatus status = entered(ViewKind::Interior, idOf(ViewKind::Exterior));
  const camera::EffectLevelsRecord record = effectLevelsRecord(store, status);
  EXPECT_FALSE(record.selected[0].known);
  EXPECT_FALSE(record.selected[1].known);
}

TEST_F(EffectLevelsRecordTest, ComparisonSeesEveryChangeOfWhatApplies) {
  const camera::CameraStatus status = entered(ViewKind::Exterior, idOf(ViewKind::Exterior));
  // The record is first checked to equal one rebuilt from unchanged input; after that, each step
  // changes one input and restores it before the next, so each failure traces to one change.
  const camera::EffectLevelsRecord before = effectLevelsRecord(store, status);
  EXPECT_TRUE(sameEffectLevelsRecord(before, effectLevelsRecord(store, status)));

  // 90 differs from the 44 that every effect of this viewpoint holds.
  store.viewpoints(ViewKind::Exterior).front().effects[Effect::Turbulence] = 90;
  EXPECT_FALSE(sameEffectLevelsRecord(before, effectLevelsRecord(store, status)));
  store.viewpoints(ViewKind::Exterior).front().effects = kExteriorViewpoint;
  // Entry 0 is the aircraft's interior levels, changed here from 11 to 1.
  store.aircraftLevels()[0][Effect::GazeHold] = 1;
  EXPECT_FALSE(sameEffectLevelsRecord(before, effectLevelsRecord(store, status)));
  setAircraftLevels();
  // With nothing entered, the exterior falls back to 22 instead of 44, so the record differs.
  EXPECT_FALSE(sameEffectLevelsRecord(before, effectLevelsRecord(store, entered(ViewKind::None, 0))));
}

}  // namespace
}  // namespace zelto
