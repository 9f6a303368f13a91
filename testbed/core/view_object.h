// The simulator's current view object: a raw byte image whose fields sit at the offsets of
// common/sim_layout.h. Zelto reads and writes it from outside, the module from inside; the
// stand-in keeps it and renders from it every frame.
#pragma once

#include <cstdint>

#include "common/view_matrix.h"

namespace zelto::testbed {

struct Triple16 {  // three i16: x right, y up, z forward, 1/256 m
  std::int16_t x = 0, y = 0, z = 0;
};
struct ModeAngles {  // one view mode's camera angles, 1/65536 turn
  std::int16_t heading = 0, pitch = 0, bank = 0;
};
struct SimPosition {  // fixed point: latitude, longitude, altitude
  std::int64_t latitude = 0, longitude = 0, altitude = 0;
};
struct SimAttitude {  // 2^32 = one revolution; pitch positive nose down, bank left wing down
  std::uint32_t pitch = 0, bank = 0, heading = 0;
};

class ViewObject {
 public:
  explicit ViewObject(std::uint8_t* bytes) : bytes_(bytes) {}

  // Zeroes the object and sets the stand-in's defaults: cockpit mode, record 0, 1x zoom in
  // every mode, the base eye points, and the zoom record's address.
  void initialise(std::uint32_t zoomRecordAddress);

  std::uint32_t mode() const;
  void setMode(std::uint32_t mode);
  std::uint32_t recordNumber() const;
  void setRecordNumber(std::uint32_t number);

  // The zoom word of the current mode: +48 in the tower mode, else +46 (with its u32 copy at +40).
  std::uint16_t zoom() const;
  void setZoom(std::uint16_t zoom);

  // Per-mode arrays; a mode of 7 or more reads as zeros and is not written.
  ModeAngles angles(std::uint32_t mode) const;
  void setAngles(std::uint32_t mode, ModeAngles angles);
  Triple16 baseEyeOffset(std::uint32_t mode) const;
  void setBaseEyeOffset(std::uint32_t mode, Triple16 offset);

  Triple16 eyeOffset() const;
  void setEyeOffset(Triple16 offset);
  SimPosition position() const;
  void setPosition(const SimPosition& position);
  SimAttitude attitude() const;
  void setAttitude(const SimAttitude& attitude);
  ViewMatrix matrix() const;
  void setMatrix(const ViewMatrix& matrix);

  std::uint16_t rawZoom() const;
  void setRawZoom(std::uint16_t zoom);
  std::uint16_t zoomReference() const;
  void setZoomReference(std::uint16_t zoom);
  std::uint32_t zoomRecord() const;
  void setZoomRecord(std::uint32_t address);

  std::uint8_t* bytes() const { return bytes_; }

 private:
  std::uint8_t* bytes_;
};

}  // namespace zelto::testbed
