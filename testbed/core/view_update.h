// What the simulator does to its view each frame, apart from drawing: the view records, the
// zoom bookkeeping, the orientation matrix and the position routine. WINDOW.DLL runs these.
#pragma once

#include <cstdint>

#include "testbed/core/scene.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {

// The 32 view records (56 bytes each): record k < 8 looks k x 45 degrees to the right, record 8
// looks 30 degrees down ahead, the rest straight ahead; record 0 also looks 3 degrees down and
// is banked 2 degrees (left side down), so that the rules about the record's angles show (the
// spot view drops its bank and heading). Only the angles (f64 radians at +24 pitch, +32 bank,
// +40 heading) are set; the other bytes are zero.
inline constexpr double kRecord0PitchDeg = 3.0;  // positive down, as the simulator's pitch
inline constexpr double kRecord0BankDeg = 2.0;   // positive left side down
void fillViewRecords(std::uint8_t* records);

// m = -(value0 / value8 x factor), the raw zoom per unit of zoom reference; 0 when value8 is 0.
double zoomMultiplier(std::int32_t value0, std::int32_t value8, float factor);

// Zoom reference (+690) = the current mode's zoom word; raw zoom (+688) = reference x m, rounded
// and held within 1..65535.
void refreshZoom(ViewObject view, double multiplier);

// The inputs the matrix was last composed from.
struct MatrixInputs {
  bool valid = false;
  std::uint32_t mode = 0;
  std::uint32_t recordNumber = 0;
  ModeAngles angles;
};

// Composes the matrix (+80) from the view record and the mode's camera angles when the mode, the
// record number or those angles differ from `last`; a matrix written by someone else therefore
// stays until one of them changes. The spot mode uses the record with its last 24 bytes zeroed;
// the camera angles are not added for a record other than 0 in modes 1 and 2. A record number of
// 32 or more leaves the matrix. True when the matrix was written.
bool refreshViewMatrix(ViewObject view, const std::uint8_t* viewRecords, MatrixInputs* last);

// The position routine: in the tower mode the view stands at the tower and looks at the
// aircraft; top-down and map take the aircraft's position looking straight down (turned with
// the aircraft's heading, or north up); every other mode takes the aircraft's position and
// attitude.
void applyPosition(ViewObject view, const SimPosition& aircraft, const SimAttitude& attitude,
                   const Scene& scene);

}  // namespace zelto::testbed
