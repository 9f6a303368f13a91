/*
 * Gives typed access to a view object held in a caller-owned byte buffer, each field at its fixed
 * offset from the simulator's view layout. Per-mode fields are arrays indexed by mode. Angles sit
 * in three separate arrays of 2-byte entries, and base eye points in one array of 6-byte triples.
 * A mode without a slot reads as zeros, and writes for it are dropped. The zoom accessors pick the
 * tower word or the ordinary word by the current mode. initialise wipes the buffer and writes
 * defaults, so it comes before any other use of a fresh buffer.
 */
#include "testbed/core/view_object.h"

#include <cstring>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

namespace v = sim::view;

// Every per-mode accessor checks this first, so modes 0 to kViewModeCount-1 are the only indices
// that touch the arrays.
bool hasModeSlot(std::uint32_t mode) { return mode < sim::kViewModeCount; }

// A triple is three consecutive i16 values, x at +0, y at +2 and z at +4.
Triple16 loadTriple(const std::uint8_t* b, std::uint32_t offset) {
  return {loadField<std::int16_t>(b, offset), loadField<std::int16_t>(b, offset + 2),
          loadField<std::int16_t>(b, offset + 4)};
}
void storeTriple(std::uint8_t* b, std::uint32_t offset, Triple16 t) {
  storeField(b, offset, t.x);
  storeField(b, offset + 2, t.y);
  storeField(b, offset + 4, t.z);
}

// Each mode owns one 6-byte triple; for example, mode 2 starts at kBaseEyeOffsets + 12.
std::uint32_t baseEyeSlot(std::uint32_t mode) { return v::kBaseEyeOffsets + 6 * mode; }

}  // namespace

void ViewObject::initialise(std::uint32_t zoomRecordAddress) {
  // Clearing first leaves every field not written below at zero, among them the record number and
  // every mode's angles.
  std::memset(bytes_, 0, kViewObjectSize);
  setMode(sim::kModeCockpit);
  // The zoom words are written directly rather than through setZoom. setZoom would write only the
  // current mode's words, and here the ordinary word, its u32 copy and the tower word all need the
  // default.
  storeField<std::uint16_t>(bytes_, v::kZoom, kDefaultZoom);
  storeField<std::uint32_t>(bytes_, v::kZoomWord, kDefaultZoom);
  storeField<std::uint16_t>(bytes_, v::kTowerZoom, kDefaultZoom);
  // The raw zoom and the reference also start at the default, so they match the zoom words until
  // refreshZoom recomputes them.
  setRawZoom(kDefaultZoom);
  setZoomReference(kDefaultZoom);
  // Turns the three-element default arrays into Triple16 values.
  auto triple = [](const std::int16_t (&t)[3]) { return Triple16{t[0], t[1], t[2]}; };
  setBaseEyeOffset(sim::kModeCockpit, triple(kCockpitBaseEye));
  setBaseEyeOffset(sim::kModeSpot, triple(kSpotBaseEye));
  setBaseEyeOffset(sim::kModeTower, triple(kTowerBaseEye));
  // The 2D cockpit reuses the cockpit's base eye point.
  setBaseEyeOffset(kMode2dCockpit, triple(kCockpitBaseEye));
  setBaseEyeOffset(kModeTopDown, triple(kTopDownBaseEye));
  setBaseEyeOffset(kModeMap, triple(kMapBaseEye));
  // The matrix starts as the one composed from three zero angles.
  setMatrix(composeViewMatrix(0, 0, 0));
  setZoomRecord(zoomRecordAddress);
}

std::uint32_t ViewObject::mode() const { return loadField<std::uint32_t>(bytes_, v::kMode); }
void ViewObject::setMode(std::uint32_t mode) { storeField(bytes_, v::kMode, mode); }

std::uint32_t ViewObject::recordNumber() const {
  return loadField<std::uint32_t>(bytes_, v::kRecordNumber);
}
void ViewObject::setRecordNumber(std::uint32_t number) {
  storeField(bytes_, v::kRecordNumber, number);
}

std::uint16_t ViewObject::zoom() const {
  // The tower mode keeps its own zoom word, so switching modes switches which word is read.
  return loadField<std::uint16_t>(bytes_, mode() == sim::kModeTower ? v::kTowerZoom : v::kZoom);
}
void ViewObject::setZoom(std::uint16_t zoom) {
  // In the tower mode the u32 copy at kZoomWord is left as it was; other modes write both the u16
  // word and its u32 copy.
  if (mode() == sim::kModeTower) {
    storeField(bytes_, v::kTowerZoom, zoom);
    return;
  }
  storeField(bytes_, v::kZoom, zoom);
  storeField<std::uint32_t>(bytes_, v::kZoomWord, zoom);
}

ModeAngles ViewObject::angles(std::uint32_t mode) const {
  if (!hasModeSlot(mode)) return {};
  // Entry n of each array is at 2 × n; for example, mode 3's heading is at kHeadings + 6 and its
  // pitch at kPitches + 6.
  return {loadField<std::int16_t>(bytes_, v::kHeadings + 2 * mode),
          loadField<std::int16_t>(bytes_, v::kPitches + 2 * mode),
          loadField<std::int16_t>(bytes_, v::kBanks + 2 * mode)};
}
void ViewObject::setAngles(std::uint32_t mode, ModeAngles angles) {
  if (!hasModeSlot(mode)) return;
  storeField(bytes_, v::kHeadings + 2 * mode, angles.heading);
  storeField(bytes_, v::kPitches + 2 * mode, angles.pitch);
  storeField(bytes_, v::kBanks + 2 * mode, angles.bank);
}

Triple16 ViewObject::baseEyeOffset(std::uint32_t mode) const {
  return hasModeSlot(mode) ? loadTriple(bytes_, baseEyeSlot(mode)) : Triple16{};
}
void ViewObject::setBaseEyeOffset(std::uint32_t mode, Triple16 offset) {
  if (hasModeSlot(mode)) storeTriple(bytes_, baseEyeSlot(mode), offset);
}

Triple16 ViewObject::eyeOffset() const { return loadTriple(bytes_, v::kEyeOffset); }
void ViewObject::setEyeOffset(Triple16 offset) { storeTriple(bytes_, v::kEyeOffset, offset); }

SimPosition ViewObject::position() const {
  // Latitude, longitude and altitude are three consecutive i64 values at +0, +8 and +16.
  return {loadField<std::int64_t>(bytes_, v::kPosition),
          loadField<std::int64_t>(bytes_, v::kPosition + 8),
          loadField<std::int64_t>(bytes_, v::kPosition + 16)};
}
void ViewObject::setPosition(const SimPosition& p) {
  storeField(bytes_, v::kPosition, p.latitude);
  storeField(bytes_, v::kPosition + 8, p.longitude);
  storeField(bytes_, v::kPosition + 16, p.altitude);
}

SimAttitude ViewObject::attitude() const {
  // The three angles sit at their own offsets and are gathered in pitch, bank, heading order.
  return {loadField<std::uint32_t>(bytes_, v::kPitchAngle),
          loadField<std::uint32_t>(bytes_, v::kBankAngle),
          loadField<std::uint32_t>(bytes_, v::kHeadingAngle)};
}
void ViewObject::setAttitude(const SimAttitude& a) {
  storeField(bytes_, v::kPitchAngle, a.pitch);
  storeField(bytes_, v::kBankAngle, a.bank);
  storeField(bytes_, v::kHeadingAngle, a.heading);
}

// The whole ViewMatrix is copied as one field at kMatrix.
ViewMatrix ViewObject::matrix() const { return loadField<ViewMatrix>(bytes_, v::kMatrix); }
void ViewObject::setMatrix(const ViewMatrix& matrix) { storeField(bytes_, v::kMatrix, matrix); }

std::uint16_t ViewObject::rawZoom() const { return loadField<std::uint16_t>(bytes_, v::kRawZoom); }
void ViewObject::setRawZoom(std::uint16_t zoom) { storeField(bytes_, v::kRawZoom, zoom); }
std::uint16_t ViewObject::zoomReference() const {
  return loadField<std::uint16_t>(bytes_, v::kZoomReference);
}
void ViewObject::setZoomReference(std::uint16_t zoom) {
  storeField(bytes_, v::kZoomReference, zoom);
}
// The zoom record is kept as a 32-bit address value, not as a pointer.
std::uint32_t ViewObject::zoomRecord() const {
  return loadField<std::uint32_t>(bytes_, v::kZoomRecord);
}
void ViewObject::setZoomRecord(std::uint32_t address) {
  storeField(bytes_, v::kZoomRecord, address);
}

}  // namespace zelto::testbed
