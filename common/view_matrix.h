// The simulator view's orientation matrix (64 bytes at view object + 80): a view record's three
// angles, optionally turned further by the camera's angles, composed into sixteen f32 values.
//
// The simulator, the module and the program's direct writes all compose it this way, so the
// three agree bit for bit. Axes: x right, y up, z forward. Rows: [0] right, [1] up, [2] forward,
// [3] = 0 0 0 1. Pitch is positive nose down, bank positive left wing down, heading positive to
// the right. View record angles are radians; camera angles are angle units (1/65536 turn).
#pragma once

#include <cmath>
#include <cstdint>

namespace zelto {

struct ViewMatrix {
  float m[4][4];
};

static_assert(sizeof(ViewMatrix) == 64, "the matrix is 64 bytes at view + 80");

inline constexpr double kViewMatrixTwoPi = 6.283185307179586476925;

// Radians reduced into [0, 2*pi) by going through a 32-bit fraction of a revolution, as the
// simulator stores angles. A value that is not finite becomes 0.
inline double reduceRadiansToSimAngle(double radians) {
  if (!std::isfinite(radians)) return 0;
  double turns = radians / kViewMatrixTwoPi;
  turns -= std::floor(turns);
  const auto fraction = static_cast<std::uint64_t>(turns * 4294967296.0) & 0xFFFFFFFFull;
  return static_cast<double>(fraction) * (kViewMatrixTwoPi / 4294967296.0);
}

// The matrix of an orientation given in radians.
inline ViewMatrix composeViewMatrix(double pitchRad, double bankRad, double headingRad) {
  const double sp = std::sin(pitchRad), cp = std::cos(pitchRad);
  const double sb = std::sin(bankRad), cb = std::cos(bankRad);
  const double sh = std::sin(headingRad), ch = std::cos(headingRad);
  ViewMatrix r{};
  const double rows[3][3] = {
      {ch * cb + sh * sp * sb, sb * cp, ch * sp * sb - sh * cb},
      {sh * sp * cb - ch * sb, cb * cp, ch * sp * cb + sh * sb},
      {sh * cp, -sp, ch * cp},
  };
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] = static_cast<float>(rows[i][j]);
  }
  r.m[3][3] = 1.0f;
  return r;
}

// The view record's angles (radians at record + 24, + 32, + 40), each reduced through a 32-bit
// angle, plus the camera's angles (angle units) when `addCamera` is set.
inline ViewMatrix viewMatrixFromRecord(double recordPitchRad, double recordBankRad,
                                       double recordHeadingRad, double cameraPitchUnits,
                                       double cameraBankUnits, double cameraHeadingUnits,
                                       bool addCamera) {
  constexpr double kRadPerUnit = kViewMatrixTwoPi / 65536.0;
  double p = reduceRadiansToSimAngle(recordPitchRad);
  double b = reduceRadiansToSimAngle(recordBankRad);
  double h = reduceRadiansToSimAngle(recordHeadingRad);
  if (addCamera) {
    p += cameraPitchUnits * kRadPerUnit;
    b += cameraBankUnits * kRadPerUnit;
    h += cameraHeadingUnits * kRadPerUnit;
  }
  return composeViewMatrix(p, b, h);
}

}  // namespace zelto

namespace zelto {

// The matrix of a view as the module and the program's direct writes give it: in the spot view
// (mode 4) only the record's pitch counts (its last 24 bytes are taken as zero), and a view
// record other than 0 in modes 1 and 2 keeps its own orientation without the camera's angles.
inline ViewMatrix viewMatrixForView(double recordPitchRad, double recordBankRad, double recordHeadingRad,
                                    std::uint32_t viewMode, std::uint32_t recordNumber,
                                    double cameraHeadingUnits, double cameraPitchUnits,
                                    double cameraBankUnits) {
  constexpr std::uint32_t kSpotMode = 4;
  if (viewMode == kSpotMode) recordBankRad = recordHeadingRad = 0;
  const bool addCamera = !(recordNumber != 0 && (viewMode == 1 || viewMode == 2));
  return viewMatrixFromRecord(recordPitchRad, recordBankRad, recordHeadingRad, cameraPitchUnits,
                              cameraBankUnits, cameraHeadingUnits, addCamera);
}

}  // namespace zelto
