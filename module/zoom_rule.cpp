/*
 * Replaces the raw zoom with the pose's zoom times m only when every guard passes; any failed
 * check gives the raw zoom.
 */
#include "module/zoom_rule.h"

#include <cfloat>
#include <cmath>

namespace zelto::module {

float substitutedZoom(const ZoomInputs& in) {
  const float z = in.rawZoom;
  if (!in.poseFresh || in.zoomReference == 0 || in.zoomDenominator == 0) return z;
  const int referenceStep = int(in.zoomReference) - int(in.poseSimZoom);
  if (referenceStep < -1 || referenceStep > 1) return z;
  const double c = in.poseZoom;
  // Negated comparisons make a NaN fail the guard. For example, m = 2, c = 3 and z = 5 give a zoom
  // of 6, and |6 - 5| = 1 <= 5, so 6 is used.
  if (!(std::fabs(c - in.zoomReference) <= 2.5)) return z;
  const double m = -(double(in.zoomNumerator) / double(in.zoomDenominator) * in.zoomFactor);
  const double zoom = c * m;
  if (!(zoom > 0) || zoom > FLT_MAX || !(std::fabs(zoom - z) <= 2 * m + 1)) return z;
  return float(zoom);
}

}  // namespace zelto::module
