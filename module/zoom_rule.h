// The program's zoom in place of the simulator's, only while both agree on where they started.
#pragma once

#include <cstdint>

namespace zelto::module {

struct ZoomInputs {
  float rawZoom;               // z: the view's raw zoom (u16 as read)
  bool poseFresh;              // the copied pose is at most 0.25 s old
  float poseZoom;              // c: the pose's wanted zoom
  std::uint16_t poseSimZoom;   // the raw zoom the program computed `poseZoom` against
  std::uint16_t zoomReference; // r: the view's zoom reference
  std::int32_t zoomNumerator;  // i32 at offset 0 of the view's zoom values
  std::int32_t zoomDenominator;// i32 at offset 8
  float zoomFactor;            // the simulator's zoom factor variable
};

// c x m, with m = -(numerator / denominator x factor), when the pose is fresh, r != 0, the
// denominator != 0, r - simZoom is -1, 0 or 1, |c - r| <= 2.5, c x m > 0 and
// |c x m - z| <= 2m + 1; otherwise z.
float substitutedZoom(const ZoomInputs& in);

}  // namespace zelto::module
